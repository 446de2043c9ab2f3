/*
 * Walks the placement with a file and rank cursor from a8 and fails at the first letter that
 * mismatches.
 */
#include "registers/placement_pattern.h"

#include <cctype>

#include "board/figure_letters.h"

bool MatchesFENPlacementPattern(const TChessboard& position, std::string_view placement) {
  int file = 0, rank = 7;
  for (char c : placement) {
    if (c == '/') {
      file = 0;
      --rank;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      file += c - '0';
    } else {
      // IsOnBoard goes first, so an overlong row fails before the board is indexed.
      if (!IsOnBoard(file, rank) ||
          position.m_Board[MakeSquare(file, rank)] != g_abLetterToFigure[static_cast<uint8_t>(c)])
        return false;
      ++file;
    }
  }
  return true;
}

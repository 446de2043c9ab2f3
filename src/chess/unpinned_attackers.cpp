/*
 * Finds a white pawn or bishop that attacks a square and, by IsFigurePinnedForMove, is free to
 * move there.
 */
#include <initializer_list>

#include "board/chessboard.h"
#include "board/geometry.h"

bool TChessboard::IsSquareAttackedByUnpinnedWhitePawn(int file, int rank) const {
  // A pawn attacks from one rank below and never stands on rank 0, so targets on ranks 0 and 1
  // have no attacker.
  if (rank <= 1 || !m_aFigureCounts[FC_WHITE_PAWNS]) return false;
  const int target = MakeSquare(file, rank);
  for (int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (pawnFile < 0 || pawnFile > 7) continue;
    const int pawn = MakeSquare(pawnFile, rank - 1);
    if (m_Board[pawn] == WHITE_PAWN && !IsFigurePinnedForMove<WHITE>(pawn, target)) return true;
  }
  return false;
}

bool TChessboard::IsSquareAttackedByUnpinnedWhiteBishop(int file, int rank) const {
  if (!m_aFigureCounts[FC_WHITE_BISHOPS]) return false;
  const int target = MakeSquare(file, rank);
  static constexpr int8_t kDiagonals[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
  for (const auto& ray : kDiagonals) {
    // Only the nearest figure on each diagonal counts; a bishop behind another figure does not.
    const TSquare first = FirstFigureOnRay(m_Board, file, rank, ray[0], ray[1]);
    if (first != NO_SQUARE && m_Board[first] == WHITE_BISHOP && !IsFigurePinnedForMove<WHITE>(first, target))
      return true;
  }
  return false;
}

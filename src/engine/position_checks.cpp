// Sanity checks of a position: derived members within their ranges, pawns
// where no pawn can stand.

#include "engine/position_checks.h"

#include "board/chessboard.h"

namespace {

constexpr uint8_t MAX_FIGURE_COUNT = 64;
// One past the last square, 63, so it cannot be mistaken for a found pawn.
constexpr TSquare SEVERAL_SQUARES = 64;

bool IsCheckerInRange(uint8_t checker) { return checker <= CHECKER_DOUBLE || checker == CHECKER_NONE; }
bool IsKingOnBoard(const TKingSquare& king) {
  // The cast turns a negative coordinate into a large one (-1 becomes 255), so one comparison
  // rejects both ends.
  return static_cast<uint8_t>(king.m_File) < 8 && static_cast<uint8_t>(king.m_Rank) < 8;
}

}  // namespace

bool TChessboard::AreDerivedFieldsConsistent() const {
  for (int index = FC_WHITE_QUEENS; index <= FC_BLACK_KNIGHTS; ++index)
    if (m_aFigureCounts[index] > MAX_FIGURE_COUNT) return false;
  return IsKingOnBoard(m_WhiteKing) && IsKingOnBoard(m_BlackKing) && IsCheckerInRange(m_WhiteKingChecker) &&
         IsCheckerInRange(m_BlackKingChecker) && m_bFigureListsValid <= 1;
}

TSquare FindPawnOnPromotionRank(const TFigureCode* squares) {
  TSquare found = NO_SQUARE;
  // Returns true at the second misplaced pawn. Both ranks share found: a black pawn on square 3
  // alone gives 3, and a white pawn on 60 besides it gives 64.
  const auto look = [&](int square, TFigureCode pawn) {
    if (squares[square] != pawn) return false;
    if (found != NO_SQUARE) return true;
    found = static_cast<TSquare>(square);
    return false;
  };
  for (int square = 0; square < 8; ++square)
    if (look(square, BLACK_PAWN)) return SEVERAL_SQUARES;
  for (int square = 56; square < 64; ++square)
    if (look(square, WHITE_PAWN)) return SEVERAL_SQUARES;
  return found;
}

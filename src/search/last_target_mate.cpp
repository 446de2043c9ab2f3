/*
 * Tries White's moves onto the square Black's last move reached and reports the first one whose
 * black replies test as positive. It gives up at once when m_nMoves is 1 or more than five
 * figures, pawns included, stand besides the kings.
 */
#include "board/chessboard.h"
#include "search/search_data.h"

namespace {

constexpr int MAX_FIGURES = 5;  // besides the kings
constexpr int MAX_MOVES_ONTO_SQUARE = 16;

int FiguresBesidesKings(const TChessboard& position) {
  int count = 0;
  for (TFigureCode code : position.m_Board) count += code != EMPTY && KindOf(code) != KING;
  return count;
}

}  // namespace

bool TChessboard::HasMatingMoveOntoLastTarget() {
  if (m_nMoves == 1 || FiguresBesidesKings(*this) > MAX_FIGURES) return false;
  TMove moves[MAX_MOVES_ONTO_SQUARE];
  const uint8_t count = GenerateWhiteMovesOntoSquare(m_LastMove.m_To, moves);
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  for (uint8_t i = 0; i < count; ++i) {
    // The same ply slot is overwritten for each move, so the parent link has to be set again after
    // the copy.
    child = *this;
    child.m_pParent = this;
    // The unsigned result is read as signed: 255 becomes -1 and does not count as a mate.
    if (child.MakeWhiteMove(moves[i]) && int8_t(child.TestBlackRepliesByKnownResults()) > 0) return true;
  }
  return false;
}

#include "board/chessboard.h"
#include "board/square_sets.h"

// Not yet built: the king-zone counts of the special heuristics; neutral behaviour: 0.
uint8_t TChessboard::CountBlackPawnsNearBlackKing() const { return 0; }

// Not yet built: the fixed-square lists of the single-queen mate; neutral behaviour: both lists left empty.
bool TChessboard::SplitFigureAndBlackPawnSquareLists(TSquareList64& figureSquares, TSquareList64& pawnSquares) const {
  figureSquares.Clear();
  pawnSquares.Clear();
  return false;
}

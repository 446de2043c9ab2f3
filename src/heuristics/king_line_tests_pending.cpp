// Not yet built: line and room tests of the special-heuristics selection; neutral behaviour: no line held, all 8
// squares two away free.
#include "board/chessboard.h"

bool TChessboard::TestWhiteHeavyFigureLinesToBlackKing() { return false; }
uint8_t TChessboard::CountFreeSquaresTwoFromBlackKing() const { return 8; }

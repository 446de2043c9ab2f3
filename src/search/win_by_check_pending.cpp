// Not yet built: winning a black figure by check; neutral behaviour: false.
#include "board/chessboard.h"

bool TChessboard::CanWhiteWinFigureOnSquareByCheck(int, uint8_t) { return false; }

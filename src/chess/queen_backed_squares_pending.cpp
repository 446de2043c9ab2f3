// Not yet built: the queen-backed square test; neutral behaviour: false.
#include "board/chessboard.h"

bool TChessboard::HasQueenBackedSquareAround(int, int) { return false; }

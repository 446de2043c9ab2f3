// Not yet built: White's moves onto a square; neutral behaviour: no moves.
#include "board/chessboard.h"

uint8_t TChessboard::GenerateWhiteMovesOntoSquare(TSquare, TMove*) const { return 0; }

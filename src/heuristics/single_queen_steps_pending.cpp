#include "board/chessboard.h"

// Not yet built: the fixed-depth steps of the single-queen mate; neutral behaviour: nothing proved (0).
int8_t TChessboard::RunSingleQueenMateStep(uint8_t) { return 0; }

#include "board/chessboard.h"

// Not yet built: the cheap scoring of White's moves; neutral behaviour: the moves kept in their order.
uint8_t TChessboard::ScoreAndSortWhiteMoves(uint8_t count, TMove*) { return count; }

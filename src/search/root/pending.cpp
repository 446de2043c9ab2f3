#include "board/chessboard.h"

// Not yet built: the sea-snake preparation of the root; neutral behaviour: nothing prepared.
void TChessboard::PrepareSeaSnakeAtRoot() {}

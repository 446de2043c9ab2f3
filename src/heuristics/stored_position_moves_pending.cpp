#include "board/chessboard.h"

// Not yet built: the moves toward stored positions; neutral behaviour: none.
uint8_t TChessboard::CollectMovesTowardStoredPositions(TMove*) { return 0; }
// Not yet built: the preferred zugzwang-triangle moves; neutral behaviour: the order kept.
void TChessboard::MoveZugzwangTriangleMovesToFront(uint8_t, TMove*) {}

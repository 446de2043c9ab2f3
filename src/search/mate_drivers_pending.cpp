#include "board/chessboard.h"

// Not yet built: the mate-in-n entry; neutral behaviour: no mate found.
bool TChessboard::FindMateInNMoves(uint16_t) { return false; }


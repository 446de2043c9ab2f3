#include "board/chessboard.h"
#include "search/forced_mate/forced_mate.h"

// Not yet built: the single nine-ply try of the quicker-mate deepening loop; neutral behaviour: no mate found (false).
bool TChessboard::FindMateBySingleTryUpTo9Plies() { return false; }

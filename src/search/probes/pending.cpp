#include "board/chessboard.h"
#include "search/probes/shallow_mates.h"

// Not yet built: the five-ply mate search with its register probes and stores; neutral behaviour: the exact answer by trying every move.
bool TChessboard::HasMateWithinFivePlies() { return ForcesMateByTryingEveryMove(*this); }

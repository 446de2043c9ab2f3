#include "board/chessboard.h"
#include "chess/exhaustive_mate.h"

// Not yet built: the three-ply mate test with its quick patterns on the last move; neutral behaviour: the exact answer by trying every move.
bool TChessboard::HasMateWithinThreePlies() { return ForcesMateByTryingEveryMove(*this); }

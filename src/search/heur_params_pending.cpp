// Not yet built: the heuristic-parameter key of a position; neutral behaviour: 0 (the key of an empty word).
#include "board/chessboard.h"

uint32_t TChessboard::ComputeHeurParams() const { return 0; }

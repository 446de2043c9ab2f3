#include "board/chessboard.h"

// Not yet built: the heuristic-parameter key; neutral behaviour: 0, as for an empty special-heuristics word.
uint32_t TChessboard::ComputeHeurParams() const { return 0; }

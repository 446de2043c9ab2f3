// The white node of Black's-defence analysis, and its form without the
// precalculated data that the analysis's queen-pin quick test enters.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_DEFENCE_PROOF, 0, 1>(bool);
template int8_t TChessboard::FindMate<NODE_KIND_DEFENCE_PROOF, 0, 0>(bool);

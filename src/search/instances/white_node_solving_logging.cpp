// The white node of the solving passes with the search log, asking the
// precalculated data and the temporary register at entry.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_SOLVING, 1, 1>(bool);

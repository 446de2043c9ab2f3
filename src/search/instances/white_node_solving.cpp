// The white node of the solving passes without the search log, asking the
// precalculated data and the temporary register at entry: the reference
// instance.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_SOLVING, 0, 1>(bool);

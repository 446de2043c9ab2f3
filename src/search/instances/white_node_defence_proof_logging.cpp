// The white node below the position Black's-defence analysis reports on,
// with the search log.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_DEFENCE_PROOF, 1, 1>(bool);

// The black node of the solving passes with the search log, and its entry
// that first holds the black king strictly on the edge.

#include "search/nodes/black_node.h"

template int8_t TChessboard::FindMateBlackNode<NODE_KIND_SOLVING, 1>();
template int8_t TChessboard::FindMateBlackNodeEntry<NODE_KIND_SOLVING, 1>();

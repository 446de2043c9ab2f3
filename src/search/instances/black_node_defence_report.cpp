// The black node at the position Black's-defence analysis reports on, and
// its entry that first holds the black king strictly on the edge (which only
// the white node of the same kind enters).

#include "search/nodes/black_node.h"

template int8_t TChessboard::FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 0>();
template int8_t TChessboard::FindMateBlackNodeEntry<NODE_KIND_DEFENCE_REPORT, 0>();

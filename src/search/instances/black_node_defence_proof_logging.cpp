// The black node below the position Black's-defence analysis reports on,
// with the search log, and its entry that first holds the black king
// strictly on the edge. No path of the program enters them.

#include "search/nodes/black_node.h"

template int8_t TChessboard::FindMateBlackNode<NODE_KIND_DEFENCE_PROOF, 1>();
template int8_t TChessboard::FindMateBlackNodeEntry<NODE_KIND_DEFENCE_PROOF, 1>();

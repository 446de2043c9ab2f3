// The black node at the position Black's-defence analysis reports on.

#include "search/nodes/black_node.h"

template int8_t TChessboard::FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 0>();

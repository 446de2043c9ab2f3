#include "search/nodes/black_node.h"

// The black node at the position Black's-defence analysis reports on.
template int8_t TChessboard::FindMateBlackNode<1, 0>();

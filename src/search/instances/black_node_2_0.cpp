#include "search/nodes/black_node.h"

// The black nodes below the position Black's-defence analysis reports on.
template int8_t TChessboard::FindMateBlackNode<2, 0>();
template int8_t TChessboard::FindMateBlackNodeEntry<2, 0>();

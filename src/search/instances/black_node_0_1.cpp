/*
 * Instantiates the 0, 1 black node and its entry.
 */
#include "search/nodes/black_node.h"

template int8_t TChessboard::FindMateBlackNode<0, 1>();
template int8_t TChessboard::FindMateBlackNodeEntry<0, 1>();

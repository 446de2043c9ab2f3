// The black node of Black's-defence analysis with the search log, and its
// entry that first holds the black king strictly on the edge. No path of the
// program enters them: the analysis runs without the log.

#include "search/nodes/black_node.h"

template int8_t TChessboard::FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 1>();
template int8_t TChessboard::FindMateBlackNodeEntry<NODE_KIND_DEFENCE_REPORT, 1>();

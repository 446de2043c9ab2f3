// The white node whose moves the reporting black node answers. The analysis
// of Black's defences answers that node's replies with the node below it, so
// only a level worker of this kind searches it.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_DEFENCE_REPORT, 0, 1>(bool);
// Without the registers: the final search of the kind's queen-pin quick test.
template int8_t TChessboard::FindMate<NODE_KIND_DEFENCE_REPORT, 0, 0>(bool);

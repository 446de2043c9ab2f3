// The white node whose moves the reporting black node answers, with the
// search log. Only a level worker of this kind searches it.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_DEFENCE_REPORT, 1, 1>(bool);

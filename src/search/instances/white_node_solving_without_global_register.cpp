// The white node of the solving passes without the search log and without
// the registers: no lookup at entry, no passing-bishop proof, and one ply
// settled by the figures' mate-in-one test.

#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<NODE_KIND_SOLVING, 0, 0>(bool);

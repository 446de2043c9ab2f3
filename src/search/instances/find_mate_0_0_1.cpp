/*
 * Explicitly instantiates the FindMate member template with the arguments 0, 0, 1.
 */
#include "search/nodes/white_node.h"

template int8_t TChessboard::FindMate<0, 0, 1>(bool);

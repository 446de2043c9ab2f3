#include "board/chessboard.h"
#include "search/nodes/white_node.h"

#include "board/chessboard.h"
#include "search/forced_mate/forced_mate.h"


// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: whether the listed figures stay shut in around a square; neutral behaviour: 0 (none still blocked).
uint8_t TChessboard::TestDLFUFiguresStillBlocked(int, int) { return 0; }


// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"


// Not yet built: the move list of the selection test of the shallow mate tests; neutral behaviour: no safe selected move.
bool TChessboard::HasSafeWhiteMoveAmongSelected() { return false; }



// Not yet built: whether the listed figures stay shut in around a square; neutral behaviour: 0 (none still blocked).
uint8_t TChessboard::TestDLFUFiguresStillBlocked(int, int) { return 0; }

// Not yet built: the sweeping white rook pattern; neutral behaviour: false (no sweep, the key white figure kept).
bool TChessboard::IsSweepingWhiteRookPattern() { return false; }

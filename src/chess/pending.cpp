// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"


// Not yet built: the move list of the selection test of the shallow mate tests; neutral behaviour: no safe selected move.
bool TChessboard::HasSafeWhiteMoveAmongSelected() { return false; }



// Not yet built: a white pawn's safe advance near the black king; neutral behaviour: true (passes: no reply given up for it).
bool TChessboard::TestWhitePawnNearBlackKing(int, int) { return true; }
// Not yet built: a white bishop's lines toward the black king's zone; neutral behaviour: true (passes: the king needs most room).
bool TChessboard::TestWhiteBishopAgainstBlackKing(int, int) { return true; }
// Not yet built: whether the listed figures stay shut in around a square; neutral behaviour: 0 (none still blocked).
uint8_t TChessboard::TestDLFUFiguresStillBlocked(int, int) { return 0; }
// Not yet built: a black move approaching a blocked listed figure; neutral behaviour: 0 (none approached, the list
// left as it is).
uint8_t TChessboard::DoesMoveApproachBlockedDLFUFigure(int, int) { return 0; }
// Not yet built: its plain form, the list left as it stands; neutral behaviour: false (none approached).
bool TChessboard::CanDLFUFigureUnblock(int, int) const { return false; }

// Not yet built: the sweeping white rook pattern; neutral behaviour: false (no sweep, the key white figure kept).
bool TChessboard::IsSweepingWhiteRookPattern() { return false; }

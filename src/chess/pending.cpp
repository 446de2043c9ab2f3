// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"


// Not yet built: the walled-in test of a white figure with its bishop tests beside the black king; neutral
// behaviour: never walled in.
bool TChessboard::IsWhiteFigureWalledIn(int) const { return false; }



// Not yet built: the move list of the selection test of the shallow mate tests; neutral behaviour: no safe selected move.
bool TChessboard::HasSafeWhiteMoveAmongSelected() { return false; }



// Not yet built: the global register's verdict on the position with far black pawns lifted; neutral behaviour: false (not known as no mate).
bool TChessboard::IsReducedPositionNoMateInGlobalRegister() { return false; }

// Not yet built: a white pawn's safe advance near the black king; neutral behaviour: true (passes: no reply given up for it).
bool TChessboard::TestWhitePawnNearBlackKing(int, int) { return true; }
// Not yet built: a white bishop's lines toward the black king's zone; neutral behaviour: true (passes: the king needs most room).
bool TChessboard::TestWhiteBishopAgainstBlackKing(int, int) { return true; }
// Not yet built: whether a white figure's checks can be taken; neutral behaviour: 0 (the figure's checks do not save it).
uint8_t TChessboard::AreChecksOfWhiteFigureCapturable(int) { return 0; }
// Not yet built: the move evaluation of winnable white figures; neutral behaviour: value 0 (nothing winnable).
void TChessboard::GetBestWinnableWhiteFigureAfterMove(uint8_t* pValueAndSquare, const TMove&) {
  pValueAndSquare[0] = 0;
  pValueAndSquare[1] = NO_SQUARE;
}

// Tests the screening's capture group reads.
// Not yet built: White wins the black figure that has just moved (exchange tests); neutral behaviour: false (no recapture exception).
bool TChessboard::CanWhiteWinLastMovedFigure() { return false; }

// Not yet built: a figure's safe move; neutral behaviour: a pass (no safe move).
TMove TChessboard::FindSafeMoveOfFigure(int square) { return TMove{TSquare(square), TSquare(square), 0, 0}; }

// Not yet built: whether the listed figures stay shut in around a square; neutral behaviour: 0 (none still blocked).
uint8_t TChessboard::TestDLFUFiguresStillBlocked(int, int) { return 0; }
// Not yet built: a black move approaching a blocked listed figure; neutral behaviour: 0 (none approached, the list
// left as it is).
uint8_t TChessboard::DoesMoveApproachBlockedDLFUFigure(int, int) { return 0; }
// Not yet built: its plain form, the list left as it stands; neutral behaviour: false (none approached).
bool TChessboard::CanDLFUFigureUnblock(int, int) const { return false; }

// Not yet built: the sweeping white rook pattern; neutral behaviour: false (no sweep, the key white figure kept).
bool TChessboard::IsSweepingWhiteRookPattern() { return false; }

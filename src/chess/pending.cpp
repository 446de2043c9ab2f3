// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: the flight-square bound of node analysis; neutral behaviour: false.
bool TChessboard::HasBlackKingMoreFlightSquaresThan(int) { return false; }

// Not yet built: the line count of the king chase; neutral behaviour: no lines.
uint8_t TChessboard::CountLinesOfListedSquares() { return 0; }
uint8_t TChessboard::CountLinesOfListedSquaresAfterMove(const TMove&) { return 0; }
// Not yet built: the shut-in test of a white bishop; neutral behaviour: never shut in.
bool TChessboard::TestLinesAroundSquare(int) { return false; }
// Not yet built: the walled-in test of a white figure with its bishop tests beside the black king; neutral
// behaviour: never walled in.
bool TChessboard::IsWhiteFigureWalledIn(int) const { return false; }


// Not yet built: the quick mobility test of a black figure; neutral behaviour: true (the figure can move).
bool TChessboard::CanBlackFigureMoveIgnoringPins(int, int) { return true; }

// Not yet built: winning a black figure by check; neutral behaviour: false.
bool TChessboard::CanWhiteWinFigureOnSquareByCheck(int, uint8_t) { return false; }

// Not yet built: the move list of the selection test of the shallow mate tests; neutral behaviour: no safe selected move.
bool TChessboard::HasSafeWhiteMoveAmongSelected() { return false; }

// Not yet built: a black figure's safe move off a line; neutral behaviour: false (no such move).
bool TChessboard::HasBlackFigureSafeMoveOffLine(int, int, int, int, int) { return false; }

// Not yet built: White's winning continuations of the key-figure analysis; neutral behaviour: false (the black move escapes).
bool TChessboard::HasWhiteWinningContinuation(const TMove&, TSquareSet&, const TKeyFigureRecord&) { return false; }
bool TChessboard::HasWhiteWinningContinuation2(const TMove&, TSquareSet&, const TKeyFigureRecord&) { return false; }

// Not yet built: the pin a black move sets on the white king's line; neutral behaviour: false (the pawn move is not examined).
bool TChessboard::IsBlackPinOnWhiteKingLineAfterMove(const TMove&) { return false; }

// Not yet built: the global register's verdict on the position with far black pawns lifted; neutral behaviour: false (not known as no mate).
bool TChessboard::IsReducedPositionNoMateInGlobalRegister() { return false; }

// Not yet built: a white pawn's capture test near the black king; neutral behaviour: false (the pawn does not pass).
bool TChessboard::TestWhitePawnNearBlackKing(int, int) { return false; }
// Not yet built: a white bishop's lines toward the black king's zone; neutral behaviour: false (the bishop does not pass).
bool TChessboard::TestWhiteBishopAgainstBlackKing(int, int) { return false; }
// Not yet built: whether a white figure's checks can be taken; neutral behaviour: 0 (the figure's checks do not save it).
uint8_t TChessboard::AreChecksOfWhiteFigureCapturable(int) { return 0; }
// Not yet built: the move evaluation of winnable white figures; neutral behaviour: value 0 (nothing winnable).
void TChessboard::GetBestWinnableWhiteFigureAfterMove(uint8_t* pValueAndSquare, const TMove&) {
  pValueAndSquare[0] = 0;
  pValueAndSquare[1] = NO_SQUARE;
}

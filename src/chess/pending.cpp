// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: the choice between the blocked-figure tests; neutral behaviour: not locked.
bool TChessboard::IsLockedExceptWhiteQueen(int) { return false; }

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

// Not yet built: whether a white figure other than the king guards a square in one move; neutral behaviour: false.
bool TChessboard::CanWhiteGuardSquareInOneMove(int, int) { return false; }

// Not yet built: a black figure's safe move off a line; neutral behaviour: false (no such move).
bool TChessboard::HasBlackFigureSafeMoveOffLine(int, int, int, int, int) { return false; }

// Not yet built: White's winning continuations of the key-figure analysis; neutral behaviour: false (the black move escapes).
bool TChessboard::HasWhiteWinningContinuation(const TMove&, TSquareSet&, const TKeyFigureRecord&) { return false; }
bool TChessboard::HasWhiteWinningContinuation2(const TMove&, TSquareSet&, const TKeyFigureRecord&) { return false; }

// Not yet built: the pin a black move sets on the white king's line; neutral behaviour: false (the pawn move is not examined).
bool TChessboard::IsBlackPinOnWhiteKingLineAfterMove(const TMove&) { return false; }

// Not yet built: the global register's verdict on the position with far black pawns lifted; neutral behaviour: false (not known as no mate).
bool TChessboard::IsReducedPositionNoMateInGlobalRegister() { return false; }

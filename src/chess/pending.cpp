// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: the repetition-answer filter; neutral behaviour: every legal white move counts.
uint8_t TChessboard::ListWhiteMovesWithoutRepetitionAnswer(TMove* pMoves) {
  uint8_t count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) count = GenerateWhiteCheckEvasions(pMoves);
  else
    for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, pMoves + count);
  return FilterLegalWhiteMoves(pMoves, count);
}

// Not yet built: the blocked-figure tests; neutral behaviour: black figures never count as blocked.
bool TChessboard::AreBlackFiguresBlocked(TSquareSet&) { return false; }
bool TChessboard::AreBlackFiguresPermanentlyBlocked(TSquareSet&) { return false; }
bool TChessboard::IsLockedExceptWhiteQueen(int) { return false; }

// Not yet built: the single-queen-mate decision of the search; neutral behaviour: the heuristic is never switched on.
bool TChessboard::TrySetSingleQueenMate() { return false; }

// Not yet built: the knights' guard test; neutral behaviour: true (no bishop-placement proof, no bishop-pass reduction).
bool TChessboard::AreWhiteKnightsSoleGuardsNearBlackKing() { return true; }
// Not yet built: the zugzwang-triangle queen test; neutral behaviour: false (moves keep their order).
bool TChessboard::DoesQueenMoveKeepZugzwangTriangle(const TMove&) { return false; }
// Not yet built: the bishop-pass reduction tests; neutral behaviour: false (no reduction).
bool TChessboard::TestBlackBishopForPassReduction(int) { return false; }
bool TChessboard::TestWhiteKnightsForBishopPassReduction() { return false; }
bool TChessboard::TestPawnsForBishopPassReduction(int) { return false; }
// Not yet built: the queen-against-rook pattern match; neutral behaviour: false.
bool TChessboard::MatchesQueenVersusRookPattern() const { return false; }
// Not yet built: the pinned figure on a rank; neutral behaviour: none (0).
uint8_t TChessboard::FindPinnedBlackFigureOnRank(int) { return 0; }
// Not yet built: the flight-square bound of node analysis; neutral behaviour: false.
bool TChessboard::HasBlackKingMoreFlightSquaresThan(int) { return false; }
// Not yet built: Black's escapes from a short mate; neutral behaviour: 1, Black has a way out.
int TChessboard::HasBlackFigureMoveAvoidingMateInOne() { return 1; }
int TChessboard::HasBlackFigureMoveAvoidingQuickMate() { return 1; }
// Not yet built: the safe battery test; neutral behaviour: false.
bool TChessboard::HasWhiteSafeBatteryAgainstSquare(int) { return false; }

// Not yet built: the line count of the king chase; neutral behaviour: no lines.
uint8_t TChessboard::CountLinesOfListedSquares() { return 0; }
uint8_t TChessboard::CountLinesOfListedSquaresAfterMove(const TMove&) { return 0; }
// Not yet built: mobility counts of the pattern tests; neutral behaviour: two mobile figures, no mobile pawn.
uint8_t TChessboard::CountMobileBlackFigures(bool) { return 2; }
uint8_t TChessboard::FindMobileBlackPawnOnLowerRanks() { return NO_SQUARE; }
// Not yet built: the shut-in test of a white bishop; neutral behaviour: never shut in.
bool TChessboard::TestLinesAroundSquare(int) { return false; }
// Not yet built: the walled-in test of a white figure with its bishop tests beside the black king; neutral
// behaviour: never walled in.
bool TChessboard::IsWhiteFigureWalledIn(int) const { return false; }
// Not yet built: the tests of the queen-pin pattern; neutral behaviour: no pawn break, no record.
bool TChessboard::CanBlackPawnCaptureNearKingSafely() { return false; }
bool TChessboard::CanBlackPawnFreeBlockedDLFUFigure() { return false; }
void TChessboard::ComputeQueenPinRecord(int) {
  TQueenRookPattern& record = m_pSearchData->m_QueenRookPattern;
  record.m_aQueenSquares[0] = record.m_aQueenSquares[3] = NO_SQUARE;
}

// Not yet built: the queen-backed square test; neutral behaviour: false.
bool TChessboard::HasQueenBackedSquareAround(int, int) { return false; }

// Not yet built: the quick mobility test of a black figure; neutral behaviour: true (the figure can move).
bool TChessboard::CanBlackFigureMoveIgnoringPins(int, int) { return true; }

// Not yet built: the boxed-in test of the black officers; neutral behaviour: false (not boxed in).
bool TChessboard::AreBlackOfficersBoxedInByOwnFigures(TSquareSet&) { return false; }

// Not yet built: winning a black figure by check; neutral behaviour: false.
bool TChessboard::CanWhiteWinFigureOnSquareByCheck(int, uint8_t) { return false; }

// Not yet built: the move list of the selection test of the shallow mate tests; neutral behaviour: no safe selected move.
bool TChessboard::HasSafeWhiteMoveAmongSelected() { return false; }

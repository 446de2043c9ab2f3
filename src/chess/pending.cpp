// Stand-ins for the board predicates that are not built yet. Each gives the
// neutral answer its callers expect, as its comment says; the threat tests
// answer exactly, by trying every move.

#include <algorithm>

#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: the threat test with its register probe; neutral behaviour: the exact answer (mate in one after a Black pass).
bool TChessboard::DoesWhiteThreatenMateInOne2() { return HasWhiteMateInOneAfterBlackPass(); }

// Not yet built: the threat test after a pass with its quick patterns; neutral behaviour: the exact answer by trying every move.
bool TChessboard::DoesWhiteThreatenMateAfterBlackPass() {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  TChessboard& passed = PlayBlackPassOnNextPly();
  if (passed.HasWhiteMateInOne()) return true;
  if (passed.m_nMoves <= 1) return false;
  if (passed.m_nMoves <= 3) return passed.HasMateWithinThreePlies();
  // A copy limited to three plies, in a slot above the ones its moves use.
  TChessboard& threeMoves = passed.CopyToNextPly();
  threeMoves.m_nMoves = 3;
  threeMoves.m_pParent = passed.m_pParent;
  return threeMoves.HasMateWithinThreePlies();
}

// Not yet built: the safe-move test after a White pass; neutral behaviour: the exact answer by trying every black move.
bool TChessboard::HasBlackSafeMoveAfterWhitePass() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().HasBlackSafeMoveAfterWhitePass();
  TMove moves[MAX_SIDE_MOVES];
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i) {
      child = *this;
      child.m_pParent = this;
      const uint8_t made = child.MakeBlackMove(moves[i], false);
      if (made == MM_DEFENDS) return true;
      if (made == MM_MADE && !child.HasWhiteMateInOne() && !child.CanSideToMoveWinLastMovedFigure()) return true;
    }
  }
  return false;
}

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
// Not yet built: the en-prise test of the last white move; neutral behaviour: false.
bool TChessboard::IsLastMovedWhiteFigureEnPrise() { return false; }
// Not yet built: the flight-square bound of node analysis; neutral behaviour: false.
bool TChessboard::HasBlackKingMoreFlightSquaresThan(int) { return false; }
// Not yet built: Black's escapes from a short mate; neutral behaviour: 1, Black has a way out.
int TChessboard::HasBlackFigureMoveAvoidingMateInOne() { return 1; }
int TChessboard::HasBlackFigureMoveAvoidingQuickMate() { return 1; }
// Not yet built: the safe battery test; neutral behaviour: false.
bool TChessboard::HasWhiteSafeBatteryAgainstSquare(int) { return false; }
// Not yet built: the quick mate in two; neutral behaviour: false.
bool TChessboard::HasWhiteQuickMateInTwo() { return false; }

// Not yet built: the promotion-race and king-chase tests; neutral behaviour: no candidate, nothing proved.
uint8_t TChessboard::ListWhitePawnQueenPromotions(TMove*, int) { return 0; }
bool TChessboard::DoesWhiteMoveForceMateWithin13Plies(const TMove&) { return false; }
uint8_t TChessboard::GetOppositionSquareBetweenKings() const { return 0; }
uint8_t TChessboard::CountLinesOfListedSquares() { return 0; }
uint8_t TChessboard::CountLinesOfListedSquaresAfterMove(const TMove&) { return 0; }
bool TChessboard::CanWhiteKingTakeOppositionWithMate() { return false; }
// Not yet built: mobility counts of the pattern tests; neutral behaviour: two mobile figures, no mobile pawn.
uint8_t TChessboard::CountMobileBlackFigures(bool) { return 2; }
uint8_t TChessboard::FindMobileBlackPawnOnLowerRanks() { return NO_SQUARE; }
// Not yet built: threat and capture candidates; neutral behaviour: none.
uint8_t TChessboard::ListWhiteThreatMoves(bool, TMove*) { return 0; }
uint8_t TChessboard::AddSafeWhiteCapturesOfSquare(int, uint8_t count, TMove*) { return count; }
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

// Not yet built: the promotion race of a pawn; neutral behaviour: no race won.
bool TChessboard::DoesWhitePawnWinPromotionRace(int) { return false; }

// Not yet built: White's forcing moves; neutral behaviour: none appended.
uint8_t TChessboard::AppendForcingWhiteMoves(uint8_t count, TMove*) { return count; }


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

// Stand-ins for the parts of the special heuristics not built yet: the
// selection and the analyses behind it, the follow-up forced-mate plans. Each keeps the neutral behaviour the rest of
// the program relies on.

#include "board/chessboard.h"
#include "board/search_data.h"
#include "board/types.h"

// Not yet built: the closed-region walk of a black bishop; neutral behaviour: not closed, so the bishop keeps both
// colours of play.
bool TChessboard::IsBlackBishopRegionClosed(int, int, uint8_t, TSquareSet&, TSquareFlags64&) { return false; }
// Not yet built: the questions of the special-heuristics selection below; each answers "nothing found", so the rule
// that asks it chooses no heuristic by it.
int8_t TChessboard::TestReductionToGlobalRegister() { return 0; }
int TChessboard::TestBlackQueenChecks() { return 1; }
bool TChessboard::ShouldFindForcedMateWithOtherHeuristics(int, int, uint8_t) { return false; }
bool TChessboard::HasActiveBlackHeavyFigure() { return false; }
bool TChessboard::TryShortWinWithKingSurrounded(uint8_t, uint8_t) { return false; }
uint8_t TChessboard::AdjustForcedMateForHeuristics() { return 0; }
bool TChessboard::HasWhiteSafeCheckOrSafeMove() { return false; }
uint8_t TChessboard::AddWhiteFiguresWithSafeMoves(TSquareSet& figures) { return figures.m_nCount; }
void TChessboard::SelectKeyWhiteFigure() {}
bool TChessboard::IsBlackKingHeldOnEdge() { return false; }
bool TChessboard::IsWhiteRookOffFirstRankOrBlackKingFree() { return false; }
int8_t TChessboard::GetBlackKingCornerZone() { return 0; }
// Not yet built: the choice of a follow-up forced-mate plan; neutral behaviour: 0 (no plan, the relaxation goes on
// with its next rule).
uint16_t TChessboard::ChooseForcedMateFollowUp(int16_t, int16_t, uint8_t) { return 0; }
// Not yet built: the forced-mate block written from a follow-up plan; neutral behaviour: only the plan's mark that the
// verified run is over (VerifyHeuristics "partially"), so it is not chosen again.
void TChessboard::ApplyForcedMateFollowUp(uint16_t) {
  m_pSearchData->m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
}

// Not yet built: the special heuristics' test of one listed blocked square; neutral behaviour: true (the square
// holds, so the safe-mode decision keeps the heuristics as they are).
bool TChessboard::CheckDontLetFigureUnblockSquare(uint8_t, const THeuristicAnalysisMap*) { return true; }

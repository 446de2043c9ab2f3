// Stand-ins for the parts of the special heuristics not built yet: the
// selection and the analyses behind it, the follow-up forced-mate plans and
// the single-queen mate steps. Each keeps the neutral behaviour the rest of
// the program relies on.

#include "board/chessboard.h"
#include "board/search_data.h"
#include "board/types.h"

// Not yet built: the automatic selection of the special heuristics; neutral behaviour: no heuristic selected (word and
// parameters 0, root flag word 0), so every pass searches exactly.
uint16_t TChessboard::SelectSpecialHeuristics(uint8_t, const TQuietMoveMap&) {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return 0;
}
// Not yet built: the choice of a follow-up forced-mate plan; neutral behaviour: 0 (no plan, the relaxation goes on
// with its next rule).
uint16_t TChessboard::ChooseForcedMateFollowUp(int16_t, int16_t, uint8_t) { return 0; }
// Not yet built: the forced-mate block written from a follow-up plan; neutral behaviour: only the plan's mark that the
// verified run is over (VerifyHeuristics "partially"), so it is not chosen again.
void TChessboard::ApplyForcedMateFollowUp(uint16_t) { m_pSearchData->m_chVerifyHeuristics = -1; }
// Not yet built: the single-queen mate steps; neutral behaviour: nothing proved.
bool TChessboard::SettleBySingleQueenMateSteps(TMoveList*) { return false; }


// Not yet built: the fixed-depth steps of the single-queen mate; neutral behaviour: nothing proved (RESULT_NO_MATE).
int8_t TChessboard::RunSingleQueenMateStep(uint8_t) { return RESULT_NO_MATE; }

// Not yet built: the special heuristics' test of one listed blocked square; neutral behaviour: true (the square
// holds, so the safe-mode decision keeps the heuristics as they are).
bool TChessboard::CheckDontLetFigureUnblockSquare(uint8_t, const THeuristicAnalysisMap*) { return true; }

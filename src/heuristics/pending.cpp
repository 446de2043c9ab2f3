// Stand-ins for the parts of the special heuristics not built yet: the
// relaxation, the analyses behind the selection, the moves of the zugzwang
// map and the single-queen mate steps. Each keeps the neutral behaviour the
// rest of the program relies on.

#include "board/chessboard.h"
#include "board/types.h"

// Not yet built: the relaxation of the special heuristics; neutral behaviour: relaxed at once to none, so the next pass is exact.
int8_t TChessboard::TryRelaxSpecialHeuristics() {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return NOTHING_TO_RELAX;
}
// Not yet built: the relaxation of the special heuristics on a private context; neutral behaviour: relaxed at once to
// none, so the dry run counts no step.
int8_t TChessboard::TryRelaxSpecialHeuristics(TRelaxationContext&) {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return NOTHING_TO_RELAX;
}
// Not yet built: the closed-region walk of a black bishop; neutral behaviour: not closed, so the bishop keeps both
// colours of play.
bool TChessboard::IsBlackBishopRegionClosed(int, int, uint8_t, TSquareSet&, TSquareFlags64&) { return false; }
// Not yet built: the questions of the special-heuristics selection below; each answers "nothing found", so the rule
// that asks it chooses no heuristic by it.
int8_t TChessboard::TestReductionToGlobalRegister() { return 0; }
int TChessboard::TestBlackQueenChecks() { return 1; }
bool TChessboard::AnalyseSeaSnake() { return false; }
uint8_t TChessboard::FindSeaSnakeAfterRootMove(const TMove*, uint8_t) { return 0; }
uint8_t TChessboard::FindSeaSnakeAfterTwoMoves() { return 0; }
bool TChessboard::ShouldFindForcedMateWithOtherHeuristics(int, int, uint8_t) { return false; }
uint8_t TChessboard::ChooseForcedMateFollowUp(int, int, uint8_t) { return 0; }
void TChessboard::ApplyForcedMateFollowUp(uint8_t) {}
bool TChessboard::HasActiveBlackHeavyFigure() { return false; }
bool TChessboard::TryShortWinWithKingSurrounded(uint8_t, uint8_t) { return false; }
uint8_t TChessboard::AdjustForcedMateForHeuristics() { return 0; }
bool TChessboard::HasWhiteSafeCheckOrSafeMove() { return false; }
bool TChessboard::IsWhiteHeavyFigureNearBlackKing() { return false; }
bool TChessboard::IsWhiteHeavyFigureAtBlackKing() { return false; }
uint8_t TChessboard::AddWhiteFiguresWithSafeMoves(TSquareSet& figures) { return figures.m_nCount; }
void TChessboard::SelectKeyWhiteFigure() {}
bool TChessboard::IsBlackKingHeldOnEdge() { return false; }
bool TChessboard::IsWhiteRookOffFirstRankOrBlackKingFree() { return false; }
int8_t TChessboard::GetBlackKingCornerZone() { return 0; }
// Not yet built: the single-queen mate steps; neutral behaviour: nothing proved.
bool TChessboard::SettleBySingleQueenMateSteps(TMoveList*) { return false; }
// Not yet built: the replies of the zugzwang move map; neutral behaviour: none.
bool TChessboard::IsZugzwangMapReply() const { return false; }

// Not yet built: the moves toward stored positions; neutral behaviour: none.
uint8_t TChessboard::CollectMovesTowardStoredPositions(TMove*) { return 0; }
// Not yet built: the preferred zugzwang-triangle moves; neutral behaviour: the order kept.
void TChessboard::MoveZugzwangTriangleMovesToFront(uint8_t, TMove*) {}

// Not yet built: the fixed-depth steps of the single-queen mate; neutral behaviour: nothing proved (RESULT_NO_MATE).
int8_t TChessboard::RunSingleQueenMateStep(uint8_t) { return RESULT_NO_MATE; }

// Not yet built: the special heuristics' test of one listed blocked square; neutral behaviour: true (the square
// holds, so the safe-mode decision keeps the heuristics as they are).
bool TChessboard::CheckDontLetFigureUnblockSquare(uint8_t, const THeuristicAnalysisMap*) { return true; }

#include "board/chessboard.h"

// Not yet built: the relaxation of the special heuristics; neutral behaviour: nothing to relax.
std::pair<int, int> TChessboard::CountPossibleRelaxationSteps(bool) { return {0, 0}; }
// Not yet built: the relaxation of the special heuristics; neutral behaviour: relaxed at once to none, so the next pass is exact.
int8_t TChessboard::TryRelaxSpecialHeuristics() {
  m_SpecialHeuristics = 0;
  m_HeurParams = 0;
  return 0;
}
// Not yet built: the lone queen and bishop adjustment; neutral behaviour: no change.
bool TChessboard::AdjustLoneQueenAndBishopEdgeHeuristic() { return false; }
// Not yet built: the single-queen mate steps; neutral behaviour: nothing proved.
bool TChessboard::SettleBySingleQueenMateSteps(TMoveList*) { return false; }
// Not yet built: the sea-snake switch of the key-figure heuristics; neutral behaviour: the word unchanged.
void TChessboard::SwitchOffKeyWhiteFigureAndFindForcedMate() {}
// Not yet built: the problem's move set; neutral behaviour: every move allowed.
bool TChessboard::IsMoveAllowedByProblemMoveSet(const TMove&) const { return true; }
// Not yet built: the replies of the zugzwang move map; neutral behaviour: none.
bool TChessboard::IsZugzwangMapReply() const { return false; }

// The special heuristics the engine would choose for a problem, found by
// preparing a working copy of it for a run without searching.

#include "problems/problem.h"
#include "search/search_data.h"

TSpecialHeuristics TProblem::ComputeAutomaticSpecialHeuristics(TSearchState* keyFigureTarget) const {
  try {
    TProblem copy(*this);
    TChessboard& start = *copy.GetStartChessboard();
    start.InitSearchAtStartPosition(start.m_nRootMoves, true, nullptr);
    start.SolveProblemPosition<0>(start.m_nRootMoves, nullptr, false, false, false, true, true, 1);
    const TSpecialHeuristics word = start.m_SpecialHeuristics;
    if (keyFigureTarget && (word & SH_KEYWHITEFIGURE) && keyFigureTarget->m_sqKeyWhiteFigure == NO_SQUARE) {
      keyFigureTarget->m_sqKeyWhiteFigure = start.m_pSearchData->m_sqKeyWhiteFigure;
      keyFigureTarget->m_sqKeyPinnedFigure = start.m_pSearchData->m_sqKeyPinnedFigure;
    }
    return word;
  } catch (...) {
    // The window asks for a suggestion; an impossible position has none.
    return 0;
  }
}

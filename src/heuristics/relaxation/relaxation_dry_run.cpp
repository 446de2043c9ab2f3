// The dry run of the relaxation of the special heuristics: how many passes
// the relaxation can still cause, so that the progress shown has a
// denominator before the first pass starts.

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "heuristics/relaxation/relaxation_context.h"
#include "problems/problem.h"

std::pair<int, int> CountRelaxationSteps(const TChessboard& root, bool bStopWhenEdgeRelaxed,
                                         const TRelaxationStep& step) {
  TOwnedChessboard copy(root, *root.m_pSearchData);
  TRelaxationContext context;
  if (root.m_pProblem) context = ReadRelaxationContext(*root.m_pProblem);
  copy->SwitchFindForcedMateToExtEdge();
  int steps = 0, newSettings = 0;
  for (int8_t result = step(*copy, context); result != NOTHING_TO_RELAX; result = step(*copy, context)) {
    ++steps;
    newSettings += IsNewHeuristicSetting(result);
    if (bStopWhenEdgeRelaxed && !(copy->m_SpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)))
      break;
  }
  return {steps, newSettings};
}

std::pair<int, int> TChessboard::CountPossibleRelaxationSteps(bool bStopWhenEdgeRelaxed) {
  return CountRelaxationSteps(*this, bStopWhenEdgeRelaxed, [](TChessboard& position, TRelaxationContext& context) {
    return position.TryRelaxSpecialHeuristics(context);
  });
}

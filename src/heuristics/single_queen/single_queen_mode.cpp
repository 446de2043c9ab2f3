// The single-queen mate mode of SH_SINGLEQUEENMATE: where White mates with a
// lone queen (or pawns that become one) a king hemmed in by its own frozen
// figures, the root tries the single-queen mate search target square by
// target square before any pass. Its keys are real mates: the search proves
// a first move only when every black reply it admits is mated and Black has
// no other legal reply. A target that proves nothing leaves the passes to
// decide, without the heuristic.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/move_list.h"

namespace {

constexpr uint8_t TARGET_SQUARES = 4;

}  // namespace

int8_t TChessboard::RunSingleQueenMateStep() {
  // Only this search's first moves may become keys: nothing of an earlier
  // root stays in the list.
  std::vector<TMove>& found = m_pSearchData->m_vecFoundMoves;
  found.clear();
  const int8_t result = FindSingleQueenMate();
  // A mate the search knows without a first move (a stored result, the mate
  // in one of the last ply) names no key: it proves nothing here.
  if (result == RESULT_MATE && found.empty()) return RESULT_DOUBTFUL;
  return result;
}

bool TChessboard::SettleBySingleQueenMateSteps(TMoveList* keyMoves) {
  if (!(m_SpecialHeuristics & SH_SINGLEQUEENMATE) || (m_wFlags & F_GLOBAL_REGISTER_PROBE)) return false;
  TSearchData& data = *m_pSearchData;
  TProblem& problem = *m_pProblem;
  const TSpecialHeuristics word = m_SpecialHeuristics;
  m_SpecialHeuristics = SH_SINGLEQUEENMATE;
  m_HeurParams = ComputeHeurParams();
  // Choosing the targets from the position is a single step: the search
  // walks every square it chose itself.
  for (uint8_t index = 0; index < TARGET_SQUARES; ++index) {
    if (data.m_aSingleQueenMateSquares[index] == NO_SQUARE && data.m_chSingleQueenChooseTargets == 0) break;
    data.m_nSingleQueenTargetIndex = index;
    m_HeurParams = ComputeHeurParams();
    if (RunSingleQueenMateStep() == RESULT_MATE) {
      const bool bReport = problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS;
      if (bReport && problem.GetStopRelaxHeuristicsOnFirstSolution()) problem.SetStopRelaxing();
      for (const TMove& key : data.m_vecFoundMoves) {
        if (keyMoves && keyMoves->Contains(key.m_From, key.m_To, key.m_Promotion)) continue;
        if (keyMoves) keyMoves->push_back(key);
        if (bReport) ReportRootKey(key);
      }
      return true;
    }
    if (data.m_chSingleQueenChooseTargets != 0) break;
  }
  m_SpecialHeuristics = word & ~SH_SINGLEQUEENMATE;
  m_HeurParams = ComputeHeurParams();
  return false;
}

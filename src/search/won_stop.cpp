/*
 * Takes back a stop that this search had won, setting the problem running again under the same
 * owner unless a stop for all threads is in force.
 */
#include <mutex>

#include "problems/problem.h"
#include "search/search_data.h"

void TChessboard::GiveBackWonStop() {
  TSearchData& data = *m_pSearchData;
  if (!data.m_bWonStop) return;
  TProblem& problem = *m_pProblem;
  {
    // The state is read and stored under one lock, so a stop for all threads cannot slip in
    // between and be overwritten with SOLVING_RUN.
    std::lock_guard lock(problem.m_spinSolvingState);
    const TSolvingState state = problem.GetSolvingState();
    if (state != TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}) problem.StoreSolvingStateLocked(SOLVING_RUN, state.m_shOwner);
  }
  data.m_bWonStop = 0;
}

/*
 * Claims the problem's stop in the calling worker's name. Reading the state and replacing it
 * happen under one spin lock, so two threads cannot both claim on the same reading.
 */
#include <mutex>

#include "platform/thread.h"
#include "problems/problem.h"
#include "search/search_data.h"

namespace {

constexpr int YIELDS_BEFORE_SLEEP = 64;

bool ConcernsThread(const TSolvingState& state, int16_t id) {
  return state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == id;
}

}  // namespace

bool TChessboard::TryStopProblemAsWinner() {
  TProblem& problem = *m_pProblem;
  TSearchData& searchData = *m_pSearchData;
  const int16_t id = searchData.m_shWorkerId;
  for (int round = 0;; ++round) {
    {
      std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
      const TSolvingState state = problem.GetSolvingState();
      // Below SOLVING_STOP any worker may claim. At SOLVING_STOP a worker that owns the stop
      // claims it again and wins, while one facing a stop for everybody gets false below.
      if (state.m_nState <= SOLVING_STOP &&
          (state.m_nState != SOLVING_STOP || id == SOLVING_OWNER_ALL || state.m_shOwner == id)) {
        problem.StoreSolvingStateLocked(SOLVING_STOP, id);
        searchData.m_bWonStop = 1;
        return true;
      }
      // Stopped for everybody, or already in our own name.
      if (state.m_nState >= SOLVING_STOP && ConcernsThread(state, id)) return false;
    }
    // Another level group's stop is in force: wait until it is lifted.
    if (searchData.m_nSchedulerState >= 2) return false;
    // The lock's scope has ended, so the state can change while this thread waits.
    if (round < YIELDS_BEFORE_SLEEP)
      YieldThread();
    else
      SleepMs(1);
  }
}

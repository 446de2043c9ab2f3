// Who the search threads are and how many run: the worker id ranges of the
// multithreading levels, the counts of running search threads, the stack size
// a search thread gets, and the stop a thread claims in its own name when it
// mates and gives back when its search ends.

#include "search/threads/worker_ids.h"

#include <algorithm>
#include <limits>
#include <mutex>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/threads/pass_driver.h"

// The worker id ranges of the levels.

namespace {

constexpr int64_t MAX_WORKER_ID = std::numeric_limits<int16_t>::max();

int DefaultRadix(const TProblem& problem, int rootWorkers) {
  if (problem.m_bBruteForceRun) return BRUTE_FORCE_LEVEL_RADIX;
  uint32_t previous = PreviousRunThreads(problem);
  return previous > 1 ? std::min<int>(previous, rootWorkers) : rootWorkers;
}

int MovesPlayed(const TChessboard& position) { return (int(position.m_nRootMoves) - int(position.m_nMoves)) / 2; }

}  // namespace

uint32_t PreviousRunThreads(const TProblem& problem) {
  const TMultithreadedRootChessboard* root = problem.GetMultithreadedRoot();
  return problem.m_nRootThreads > 1 && root ? root->m_nPreviousThreads : 0;
}

int32_t DeepestLevelFirstWorkerId(const TProblem& problem, int rootWorkers) {
  if (problem.m_nMultithreadingLevels < 2) return 0;
  const int64_t radix = DefaultRadix(problem, rootWorkers);
  int64_t start = rootWorkers;
  for (int level = 2; level < problem.m_nMultithreadingLevels && start <= MAX_WORKER_ID; ++level) start *= radix + 1;
  return int32_t(std::min(start, MAX_WORKER_ID + 1));
}

int32_t TChessboard::GetNextLevelFirstWorkerId(int16_t threadsPerLevel) const {
  const TSearchData& searchData = *m_pSearchData;
  const int64_t rootWorkers = searchData.m_nRootWorkers;
  const int64_t radix = threadsPerLevel >= 1 ? threadsPerLevel : DefaultRadix(*m_pProblem, int(rootWorkers));
  int64_t levelStart = rootWorkers, previousStart = 0;
  for (int level = 1; level < MovesPlayed(*this); ++level) {
    previousStart = levelStart;
    levelStart *= radix + 1;
    if (levelStart > MAX_WORKER_ID) return WORKER_IDS_EXHAUSTED;
  }
  const int64_t first = levelStart + (searchData.m_shWorkerId - previousStart) * radix;
  if (first < levelStart || !IsWorkerIdRangeUsable(int32_t(std::min(first, MAX_WORKER_ID + 1)), int32_t(radix)))
    return WORKER_IDS_EXHAUSTED;
  return int32_t(first);
}

int32_t TChessboard::GetEndOfLevelWorkerIds() const {
  const int64_t rootWorkers = m_pSearchData->m_nRootWorkers;
  const int64_t radix = DefaultRadix(*m_pProblem, int(rootWorkers));
  int64_t end = rootWorkers;
  for (int level = 0; level < m_pProblem->m_nMultithreadingLevels && end <= MAX_WORKER_ID; ++level) end *= radix + 1;
  return int32_t(std::min(end, MAX_WORKER_ID + 1));
}

bool TChessboard::IsWorkerOfNextLevel(int16_t id) const {
  if (MovesPlayed(*this) >= m_pProblem->m_nMultithreadingLevels) return false;
  const int32_t first = GetNextLevelFirstWorkerId(-1);
  if (first == WORKER_IDS_EXHAUSTED) return false;
  return first <= id && id <= first + int32_t(PreviousRunThreads(*m_pProblem));
}

// The counts of running search threads.

std::atomic<int64_t> g_nMainThreadsRunning{0};
std::atomic<int64_t> g_nMainThreadsRunningExclMTLThreads{0};
std::atomic<int64_t> g_nAdditionalThreadsSpawned{0};
std::atomic<int64_t> g_nAdditionalThreadsReserved{0};
std::atomic<uint64_t> g_nThreadsPerLevel{GetProcessorCount(/*logical=*/false, /*useCache=*/true)};

// The stack size of a search thread.

size_t SearchThreadStackBytes(uint32_t plies) {
  const size_t perPly = size_t(std::max(g_nSearchStackBytesPerPly.load(std::memory_order_relaxed), 0));
  return std::max(SEARCH_THREAD_MIN_STACK_BYTES, size_t{plies} * perPly);
}

// The stop a thread claims in its own name when it mates, and gives back
// when its search ends.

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
      // A stop addressed to an id that no thread has is lifted by nobody:
      // this thread's takes its place.
      if (state.m_nState <= SOLVING_STOP && (state.m_nState != SOLVING_STOP || id == SOLVING_OWNER_ALL ||
                                             state.m_shOwner == id || problem.IsStopForNoThread(state))) {
        problem.StoreSolvingStateLocked(SOLVING_STOP, id);
        searchData.m_bWonStop = 1;
        return true;
      }
      // Stopped for everybody, or already in our own name.
      if (state.m_nState >= SOLVING_STOP && ConcernsThread(state, id)) return false;
    }
    // Another level group's stop is in force: wait until it is lifted.
    if (searchData.m_nSchedulerState >= 2) return false;
    if (round < YIELDS_BEFORE_SLEEP)
      YieldThread();
    else
      SleepMs(1);
  }
}

void TChessboard::GiveBackWonStop() {
  TSearchData& data = *m_pSearchData;
  if (!data.m_bWonStop) return;
  TProblem& problem = *m_pProblem;
  {
    std::lock_guard lock(problem.m_spinSolvingState);
    const TSolvingState state = problem.GetSolvingState();
    if (state != TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}) problem.StoreSolvingStateLocked(SOLVING_RUN, state.m_shOwner);
  }
  data.m_bWonStop = 0;
}

/*
 * Computes which ids the workers of the next search level get, from the number of moves played,
 * the id of the spawning worker and a radix. The spawner and the check for next-level workers rely
 * on the same arithmetic, so both must arrive at the same radix. Sums run in 64 bits and are
 * compared with the 16-bit limit before they are narrowed.
 */
#include "search/worker_ids.h"

#include <algorithm>

#include "problems/problem.h"
#include "search/multithreaded_root.h"
#include "search/search_data.h"

namespace {

// Held as int64_t so that MAX_WORKER_ID + 1 and the level products can be compared without
// overflow.
constexpr int64_t MAX_WORKER_ID = std::numeric_limits<int16_t>::max();

// The radix for callers that give no thread count: 2 in a brute force run, else the previous run's
// thread count capped at the root workers, else the root workers.
int DefaultRadix(const TProblem& problem, int rootWorkers) {
  if (problem.m_bBruteForceRun) return 2;
  uint32_t previous = PreviousRunThreads(problem);
  return previous > 1 ? std::min<int>(previous, rootWorkers) : rootWorkers;
}

// Two plies make one move, so 10 plies at the root and 6 here give 2 moves played.
int MovesPlayed(const TChessboard& position) { return (int(position.m_nRootMoves) - int(position.m_nMoves)) / 2; }

}  // namespace

uint32_t PreviousRunThreads(const TProblem& problem) {
  const TMultithreadedRootChessboard* root = problem.GetMultithreadedRoot();
  return problem.m_nRootThreads > 1 && root ? root->m_nPreviousThreads : 0;
}

// With 4 root workers and radix 4, worker 2 after one move gets 4 + (2 - 0) * 4 = 12, so ids 12 to
// 15. Worker 5 after two moves gets 20 + (5 - 4) * 4 = 24.
int32_t TChessboard::GetNextLevelFirstWorkerId(int16_t threadsPerLevel) const {
  const TSearchData& searchData = *m_pSearchData;
  const int64_t rootWorkers = searchData.m_nRootWorkers;
  const int64_t radix = threadsPerLevel >= 1 ? threadsPerLevel : DefaultRadix(*m_pProblem, int(rootWorkers));
  int64_t levelStart = rootWorkers, previousStart = 0;
  for (int level = 1; level < MovesPlayed(*this); ++level) {
    previousStart = levelStart;
    levelStart *= radix + 1;
    // Leaving inside the loop keeps levelStart small enough for the next multiplication, however
    // many moves were played.
    if (levelStart > MAX_WORKER_ID) return WORKER_IDS_EXHAUSTED;
  }
  const int64_t first = levelStart + (searchData.m_shWorkerId - previousStart) * radix;
  // A first id below levelStart means that the worker's own id lies before the previous level, so
  // it owns no range here. The min caps first at 32768, which still fails the range test but
  // cannot wrap in the cast.
  if (first < levelStart || !IsWorkerIdRangeUsable(int32_t(std::min(first, MAX_WORKER_ID + 1)), int32_t(radix)))
    return WORKER_IDS_EXHAUSTED;
  return int32_t(first);
}

// An exclusive upper bound for the ids of all levels, capped at 32768. With 4 root workers, radix
// 4 and 2 levels it is 4 * 5 * 5 = 100, while the last id of level 2 is 83.
int32_t TChessboard::GetEndOfLevelWorkerIds() const {
  const int64_t rootWorkers = m_pSearchData->m_nRootWorkers;
  const int64_t radix = DefaultRadix(*m_pProblem, int(rootWorkers));
  int64_t end = rootWorkers;
  for (int level = 0; level < m_pProblem->m_nMultithreadingLevels && end <= MAX_WORKER_ID; ++level) end *= radix + 1;
  return int32_t(std::min(end, MAX_WORKER_ID + 1));
}

bool TChessboard::IsWorkerOfNextLevel(int16_t id) const {
  if (MovesPlayed(*this) >= m_pProblem->m_nMultithreadingLevels) return false;
  // -1 is no thread count, so the range is worked out with the default radix.
  const int32_t first = GetNextLevelFirstWorkerId(-1);
  if (first == WORKER_IDS_EXHAUSTED) return false;
  return first <= id && id <= first + int32_t(PreviousRunThreads(*m_pProblem));
}

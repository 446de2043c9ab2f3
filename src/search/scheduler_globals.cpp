/*
 * Holds the lock, the job counter and the display hook that all schedulers share, and turns a
 * memory budget into a cap on jobs: the bytes of one job divide the budget, which comes from the
 * settings in megabytes.
 */
#include "search/scheduler_globals.h"

#include <algorithm>

#include "app/settings.h"
#include "platform/thread.h"
#include "search/displayed_search_data.h"
#include "search/search_data.h"
#include "search/thread_stack.h"

TRecursiveCriticalSection g_csScheduler{4000};
std::atomic<int32_t> g_nSchedulerJobsRunning{0};
std::atomic<TSchedulerDisplayHook> g_pfnSchedulerDisplayHook{&ReplaceDisplayedSearchData};

size_t SchedulerJobBytes(uint16_t rootPlies) {
  return SearchThreadStackBytes(rootPlies) + PLY_STACK_SIZE * sizeof(TChessboard) + sizeof(TSearchData) +
         sizeof(TChessboard);
}

uint32_t SchedulerJobCap(uint64_t budgetBytes, uint16_t rootPlies) {
  // Clamped before the cast, so a huge quotient cannot wrap; a budget smaller than one job gives
  // 0.
  return uint32_t(std::min<uint64_t>(budgetBytes / SchedulerJobBytes(rootPlies), UINT32_MAX));
}

uint32_t MaxSchedulerJobs(uint16_t rootPlies) {
  // Widened to 64 bits before the shift: 4096 MB becomes 2^32 bytes, which 32 bits could not hold.
  return SchedulerJobCap(uint64_t(g_nSchedulerMemoryBudgetMB.load(std::memory_order_relaxed)) << 20, rootPlies);
}

int LowerThreadPriority(int priority) {
  switch (priority) {
    case THREAD_PRIORITY_TIME_CRITICAL:
      return THREAD_PRIORITY_HIGHEST;
    case THREAD_PRIORITY_HIGHEST:
      return THREAD_PRIORITY_ABOVE_NORMAL;
    case THREAD_PRIORITY_ABOVE_NORMAL:
      return THREAD_PRIORITY_NORMAL;
    case THREAD_PRIORITY_NORMAL:
      return THREAD_PRIORITY_BELOW_NORMAL;
    case THREAD_PRIORITY_BELOW_NORMAL:
      return THREAD_PRIORITY_LOWEST;
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_IDLE:
      return THREAD_PRIORITY_IDLE;
    default:
      // A value outside the named steps comes back unchanged.
      return priority;
  }
}

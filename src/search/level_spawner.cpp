#include "search/level_spawner.h"

#include "platform/system_info.h"
#include "search/level_worker_count.h"
#include "search/running_threads.h"
#include "search/worker_ids.h"

TCriticalSection g_csLevelStopHandover{2000};

std::optional<TLevelPlan> PlanLevel(const TChessboard& node, uint8_t count, bool bPlain, bool bUseWorkerIdPool) {
  TProblem& problem = *node.m_pProblem;
  const TLevelWorkerCountFacts facts{count,
                                     node.m_pSearchData->m_nRootWorkers,
                                     PreviousRunThreads(problem),
                                     problem.m_bAuxMateSearch != 0,
                                     g_nThreadsPerLevel.load(),
                                     bPlain && problem.m_bBruteForceRun};
  const uint8_t workers = CountLevelWorkers(facts);
  if (workers == 0) return std::nullopt;
  const uint64_t processors = GetProcessorCount(true, true);
  if (bUseWorkerIdPool)
    return TLevelPlan{workers, 0, &problem.m_WorkerIdPool, processors, node.GetEndOfLevelWorkerIds()};
  // The mate search from the shown position sizes its levels by the
  // threads-per-level setting, so its ids are numbered with that radix: the
  // default radix may be smaller, and the ranges of sibling levels would
  // overlap.
  const int32_t first = node.GetNextLevelFirstWorkerId(problem.m_bAuxMateSearch ? int16_t(workers) : int16_t(-1));
  if (first == WORKER_IDS_EXHAUSTED || !IsWorkerIdRangeUsable(first, workers)) return std::nullopt;
  return TLevelPlan{workers, first, nullptr, processors, 0};
}

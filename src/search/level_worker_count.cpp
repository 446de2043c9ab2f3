/*
 * Takes the smallest limit that applies, or a fixed setting, and caps it before narrowing.
 */
#include "search/level_worker_count.h"

#include <algorithm>

uint8_t CountLevelWorkers(const TLevelWorkerCountFacts& facts) {
  uint64_t workers;
  if (facts.m_bAuxMateSearch) {
    workers = std::min<uint64_t>(facts.m_nThreadsPerLevel, 255);
  } else {
    workers = std::min(facts.m_nMoves, facts.m_nRootWorkers);
    // A previous count of 0 or 1 sets no limit; 20 moves, 8 pass threads and 4 previous threads
    // give 4.
    if (facts.m_nPreviousRunThreads > 1 && facts.m_nPreviousRunThreads < workers)
      workers = facts.m_nPreviousRunThreads;
    if (facts.m_bBruteForcePlain) workers = 2;
  }
  return uint8_t(std::min<uint64_t>(workers, MAX_LEVEL_WORKERS));
}

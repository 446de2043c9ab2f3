// The jobs of a scheduler: the home record of a job and the work its
// pooled thread does.

#include <exception>
#include <mutex>
#include <new>

#include "search/scheduler.h"
#include "search/scheduler_globals.h"
#include "search/search_data.h"

// A copy of the home position with a clone of its search data (the whole
// ply stack with the line that led to the node); the clone borrows the
// node thread's log, is linked to it and searches below the same root, so
// its repetition tests see the ancestors the node's own search would.
TScheduler::TJobRecord TScheduler::MakeJobRecord(const TChessboard& home) const {
  TJobRecord record;
  try {
    record.reset(new TChessboard(home));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  TSearchData& job = *record->m_pSearchData;
  job.m_bChained = m_nNodeMoves;
  job.m_pChainNext = home.m_pSearchData;
  job.m_pChainParentPlyStack = home.m_pSearchData->m_pPlyStack;
  job.m_pRootChessboard = home.m_pSearchData->m_pRootChessboard;
  return record;
}

// The search's outcome goes to the slot unless a redirect settled the slot
// first. Nothing escapes: an error is kept for the node's thread.
void TScheduler::RunJob(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  TChessboard& position = *s.m_pJobChessboard;
  TSearchData& job = *position.m_pSearchData;
  int8_t result = -2;
  std::exception_ptr failure;
  try {
    result = s.m_pfnSearch(position);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard slots(m_csSlots);
    if (!s.m_bFinished) {
      s.m_Failure = failure;
      s.m_nPlyValue.store(uint16_t(job.m_ashPlyValue[position.m_nMoves]), std::memory_order_relaxed);
      s.m_chResult.store(result, std::memory_order_relaxed);
      s.m_bAbandoned.store(result == -2 && !failure, std::memory_order_relaxed);
      if (result == 1) m_nMateSlot.store(uint8_t(slot + 1), std::memory_order_release);
      s.m_bFinished.store(1, std::memory_order_release);
    }
    if (const TSchedulerDisplayHook hook = g_pfnSchedulerDisplayHook.load())
      hook(&job, NodeThread().m_bChained ? nullptr : &NodeThread());
    job.ClearPlyLists();
    s.m_bWonStop = job.m_bWonStop;
    m_nRunningJobs.fetch_sub(1, std::memory_order_acq_rel);
    g_nSchedulerJobsRunning.fetch_sub(1);
    s.m_bJobEnded.store(1, std::memory_order_release);
  }
  s.m_pJobDone->Set();
}

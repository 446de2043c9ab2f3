/*
 * Replaces the search of a scheduler job with a loop that a test steers through one shared record
 * per slot. A job sleeps and polls until its record is released or its search is stopped, and
 * notes on the way what it saw of the scheduler's state.
 */
#include "scheduler_fakes_support.h"

#include <stdexcept>

#include "platform/thread.h"
#include "search/node_control.h"
#include "search/search_data.h"

std::array<TFakeJob, TScheduler::SLOTS> g_FakeJobs;

void ResetFakeJobs() {
  for (TFakeJob& job : g_FakeJobs) {
    job.m_bReleased = false;
    job.m_nResult = 0;
    job.m_bThrows = false;
    job.m_nPlyValue = 0;
    job.m_nExitDelayMs = 0;
    job.m_bStarted = false;
    job.m_bSawSuspension = false;
    job.m_nResumptions = 0;
    job.m_bCancelled = false;
    job.m_bEnded = false;
  }
}

void ReleaseFakeJob(int slot, int8_t result) {
  // The result is stored before the flag, because the job reads it once it sees the flag set.
  g_FakeJobs[slot].m_nResult = result;
  g_FakeJobs[slot].m_bReleased = true;
}

int8_t RunFakeJob(TChessboard& position) {
  // m_HeurParams carries the job's slot here, so it must be a valid index into the array.
  TFakeJob& job = g_FakeJobs[position.m_HeurParams];
  TSearchData& data = *position.m_pSearchData;
  job.m_bStarted = true;
  bool bSuspended = false;
  while (!job.m_bReleased) {
    if (data.m_nSchedulerState >= 2 || IsStopMeantForThread(position)) {
      job.m_bCancelled = true;
      SleepMs(job.m_nExitDelayMs);
      job.m_bEnded = true;
      return 0;
    }
    const bool bNowSuspended = data.m_nSchedulerState == 1;
    if (bNowSuspended) job.m_bSawSuspension = true;
    // Counted on the change away from state 1, so polls that read 1, 1, 0 add one resumption.
    if (bSuspended && !bNowSuspended) ++job.m_nResumptions;
    bSuspended = bNowSuspended;
    SleepMs(1);
  }
  data.m_ashPlyValue[position.m_nMoves] = job.m_nPlyValue;
  job.m_bEnded = true;
  if (job.m_bThrows) throw std::runtime_error("the job's search failed");
  return job.m_nResult;
}

void WaitFor(const std::function<bool()>& condition) {
  while (!condition()) SleepMs(1);
}

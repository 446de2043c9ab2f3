// The node's side of a scheduler: waiting for a slot within its time slice
// and choosing the slot to wait for next.

#include <mutex>

#include "platform/clock.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/scheduler.h"
#include "search/scheduler_globals.h"
#include "search/scheduler_slices.h"
#include "search/search_data.h"

namespace {

constexpr uint32_t SUSPENDED_SLEEP_MS = 10;
// The job-done event is looked at this often, so that the slice follows the
// scheduler's clock and its suspensions.
constexpr uint32_t SLICE_POLL_MS = 10;
// A slice counts as used up this close to its end.
constexpr uint64_t SLICE_TOLERANCE_MS = 30;

}  // namespace

int8_t TScheduler::WaitForSlot(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  if (s.m_bFinished.load(std::memory_order_acquire)) return TakeResult(slot);
  m_setOutstandingSlots.insert(slot);
  ResumeForWait(slot);
  const int code = ComputeTimeSlice(slot);
  const uint64_t sliceMs = SliceCodeMs(code);
  const uint64_t t0 = Now();
  while (!s.m_pJobDone->Wait(SLICE_POLL_MS)) {
    if (m_bSuspended && !IsSlotStopRequested(slot)) continue;
    const bool bTieSuspended = JobThread(s).m_nSchedulerState != 0;
    if (GetRunningTimeSince(t0, bTieSuspended) + SLICE_TOLERANCE_MS < sliceMs) continue;
    SetSlotSuspended(slot, true, false);
    s.m_nCost += SliceCodeCost(code);
    if (s.m_bFinished.load(std::memory_order_acquire)) break;
    if (IsAnySlotRunning()) SuspendRunningSlots();
    ApplyRedirect(slot);
    return -2;
  }
  if (IsAnySlotRunning()) SuspendRunningSlots();
  ApplyRedirect(slot);
  m_setOutstandingSlots.erase(slot);
  return TakeResult(slot);
}

// Before its slice a suspended slot runs again, once the node may run and
// no other slot does.
void TScheduler::ResumeForWait(uint8_t slot) {
  for (;;) {
    while ((m_bSuspended || NodeThread().m_nSchedulerState == 1) && !IsSlotStopRequested(slot))
      SleepMs(SUSPENDED_SLEEP_MS);
    if (!m_aSlots[slot].m_bSuspended) return;
    if (IsAnySlotRunning()) SuspendRunningSlots();
    std::lock_guard lock(g_csScheduler);
    if ((!m_bSuspended && NodeThread().m_nSchedulerState != 1) || IsSlotStopRequested(slot)) {
      SetSlotSuspended(slot, false, false);
      return;
    }
  }
}

// The result of a finished slot; an error of its search is thrown here.
int8_t TScheduler::TakeResult(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  NodeThread().m_bWonStop |= s.m_bWonStop.load();
  if (s.m_Failure) std::rethrow_exception(s.m_Failure);
  return s.m_chResult.load(std::memory_order_acquire);
}

uint16_t TScheduler::GetSlotPlyValue(uint8_t slot) const {
  const TSlot& s = m_aSlots[slot];
  while (!s.m_bFinished.load(std::memory_order_acquire)) YieldThread();
  return s.m_nPlyValue.load(std::memory_order_acquire);
}

bool TScheduler::TakeAbandonedSlot(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  if (!s.m_bFinished.load(std::memory_order_acquire) || !s.m_bAbandoned.exchange(0)) return false;
  m_setOutstandingSlots.erase(slot);
  return true;
}

int TScheduler::ComputeTimeSlice(uint8_t slot) const {
  bool bLiveBelow = false;
  for (uint8_t below = 0; below < slot && !bLiveBelow; ++below) bLiveBelow = IsLive(below);
  return ComputeSliceCode({m_nLevel, m_nSchedulerLevels, m_nDeepLeadCount, slot, CountRunningJobs(), bLiveBelow,
                           m_nLeadingDiscoveredChecks, m_nLeadCount});
}

uint64_t TScheduler::GetRunningTimeSince(uint64_t t0, bool bTieSuspended) const {
  TSchedulerTickRings rings;
  {
    std::lock_guard lock(g_csScheduler);
    rings = m_TickRings;
  }
  return RunningTimeSince(rings, t0, Now(), bTieSuspended);
}

// A redirect of the manual engine control aimed at this node settles the
// slot as doubtful and puts the solving state back; the slot's job, if it
// still runs, is cancelled and waited for, so it counts no longer.
void TScheduler::ApplyRedirect(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  TProblem& problem = *m_pNodeChessboard->m_pProblem;
  const TSolvingState state = problem.GetSolvingState();
  const int16_t workerId = JobThread(s).m_shWorkerId;
  if (state.m_nState != SOLVING_REDIRECT || (state.m_shOwner != SOLVING_OWNER_ALL && state.m_shOwner != workerId))
    return;
  if (problem.m_shRedirectMoves != (s.m_pJobChessboard->m_nMoves | 1)) return;
  bool bSettled = false;
  {
    std::lock_guard slots(m_csSlots);
    if (!s.m_bFinished) {
      s.m_chResult.store(-1, std::memory_order_release);
      s.m_bFinished.store(1, std::memory_order_release);
      bSettled = true;
    }
  }
  problem.SetSolvingState(problem.m_nRedirectSavedState, problem.m_shRedirectSavedOwner);
  if (!bSettled) return;
  CancelSlotJob(s);
  s.m_pJobDone->Wait(WAIT_INFINITE);
}

int TScheduler::ChooseNextSlot(bool moreMoves) {
  for (const uint8_t slot : m_setOutstandingSlots)
    if (m_aSlots[slot].m_bFinished.load(std::memory_order_acquire)) {
      m_setOutstandingSlots.erase(slot);
      return slot;
    }
  std::lock_guard slots(m_csSlots);
  const std::vector<TLiveSlot> live = CollectLiveSlots();
  if (moreMoves && m_bWithinSchedulerLevels) {
    const uint8_t running = CountRunningJobs();
    if (running == 0 ||
        HaveLeadingSlotsUsedFirstSlice(live, running, FirstJobSliceSeconds(m_nLevel, m_nSchedulerLevels)))
      return -1;
  }
  if (live.empty()) return -1;
  if (CountRunningJobs() == 1) return live.front().m_nSlot;
  return PickCheapestLiveSlot(live, m_nLeadingDiscoveredChecks, m_nLeadCount);
}

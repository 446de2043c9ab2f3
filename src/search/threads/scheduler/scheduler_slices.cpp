// The timing of a scheduler's jobs: the time slices by scheduler level, the
// running time of a scheduler across its suspensions, the choice of the job
// to resume, and the node's run of a slot's job within its slice.

#include <algorithm>
#include <mutex>

#include "board/record/search_data.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/threads/scheduler/scheduler.h"

// The time slices.

namespace {

constexpr TSliceRow SLICE_ROWS[MAX_SCHEDULER_LEVELS] = {
    {3, -1, 10}, {5, 0, 7}, {11, 1, 3}, {17, 2, 2}, {21, 3, 2}, {25, 5, 2}, {35, 8, 2}, {55, 13, 2}, {83, 21, 2},
};

// Below the scheduler levels: the slots of the deep lead, or a node with
// fewer than two jobs, keep 2 s after the first slice; the others 100 ms.
TSliceRow DeepRow(const TSliceFacts& facts) {
  const bool bLong = facts.m_nSlot < facts.m_nDeepLeadCount || facts.m_nRunningJobs < 2;
  return {DEEP_FIRST_JOB_SECONDS, int8_t(bLong ? 2 : -1), 1};
}

bool IsBelowLevels(int8_t level, uint8_t schedulerLevels) { return level > int(schedulerLevels); }

}  // namespace

TSliceRow SliceRowForDistance(int distance) {
  return SLICE_ROWS[std::clamp(distance, 0, int(MAX_SCHEDULER_LEVELS) - 1)];
}

int8_t SchedulerLevelOf(uint16_t rootPlies, uint8_t multithreadingLevels, uint16_t nodeMoves) {
  const int twice = int(rootPlies) - 2 * int(multithreadingLevels) - int(nodeMoves) + 2;
  return int8_t(twice >> 1);
}

int ComputeSliceCode(const TSliceFacts& facts) {
  const TSliceRow row = IsBelowLevels(facts.m_nLevel, facts.m_nSchedulerLevels)
                            ? DeepRow(facts)
                            : SliceRowForDistance(facts.m_nSchedulerLevels - facts.m_nLevel);
  if (facts.m_nRunningJobs == 1 || facts.m_nSlot == 0 || !facts.m_bLiveSlotBelow) return row.m_nFirstJobSeconds;
  const int followOn = row.m_nFollowOnCode;
  if (facts.m_nSlot >= facts.m_nLeadingDiscoveredChecks && facts.m_nSlot >= facts.m_nLeadCount) return followOn;
  if (followOn > 0) return row.m_nLeadFactor * followOn;
  return followOn == 0 ? 2 : 1;
}

uint32_t FirstJobSliceSeconds(int8_t level, uint8_t schedulerLevels) {
  if (IsBelowLevels(level, schedulerLevels)) return DEEP_FIRST_JOB_SECONDS;
  return SliceRowForDistance(schedulerLevels - level).m_nFirstJobSeconds;
}

uint32_t SliceCodeMs(int code) {
  if (code > 0) return uint32_t(code) * 1000;
  return code == 0 ? 300 : 100;
}

uint32_t SliceCodeCost(int code) {
  if (code > 0) return uint32_t(code) * 10;
  return code == 0 ? 3 : 1;
}

// The running time of a scheduler, from its rings of suspension and
// resumption ticks.

namespace {

void Push(uint64_t (&ring)[SCHEDULER_TICK_RING], uint64_t tick) {
  std::copy_backward(ring, ring + SCHEDULER_TICK_RING - 1, ring + SCHEDULER_TICK_RING);
  ring[0] = tick;
}

uint64_t After(uint64_t from, uint64_t to) { return to > from ? to - from : 0; }

// Running since before t0 until the newest resumption or suspension.
uint64_t SinceResumeBeforeT0(const TSchedulerTickRings& rings, uint64_t t0, uint64_t now, bool bTieSuspended) {
  const uint64_t resumed = rings.m_aResumeTicks[0];
  const uint64_t suspended = rings.m_aSuspendTicks[0];
  if (suspended < resumed) return After(t0, now);
  if (suspended > resumed) return After(t0, std::min(suspended, now));
  return bTieSuspended ? 0 : After(t0, now);
}

}  // namespace

TSchedulerTickRings TSchedulerTickRings::Fresh(uint64_t now) {
  TSchedulerTickRings rings;
  for (int i = 0; i < SCHEDULER_TICK_RING; ++i) {
    const uint64_t tick = now > uint64_t(500 + i) ? now - 500 - i : 0;
    rings.m_aSuspendTicks[i] = tick;
    rings.m_aResumeTicks[i] = tick;
  }
  return rings;
}

void TSchedulerTickRings::PushSuspend(uint64_t tick) { Push(m_aSuspendTicks, tick); }

void TSchedulerTickRings::PushResume(uint64_t tick) { Push(m_aResumeTicks, tick); }

uint64_t RunningTimeSince(const TSchedulerTickRings& rings, uint64_t t0, uint64_t now, bool bTieSuspended) {
  const uint64_t* resumes = rings.m_aResumeTicks;
  const uint64_t* suspends = rings.m_aSuspendTicks;
  if (resumes[0] <= t0) return SinceResumeBeforeT0(rings, t0, now, bTieSuspended);
  const bool bRunning = resumes[0] > suspends[0] || (resumes[0] == suspends[0] && !bTieSuspended);
  // Running intervals, newest first: resume i up to the suspension that
  // followed it (suspension i - 1 while running, else suspension i).
  uint64_t total = 0;
  for (int i = 0; i < SCHEDULER_TICK_RING; ++i) {
    const int ending = bRunning ? i - 1 : i;
    const uint64_t end = ending < 0 ? now : std::min(suspends[ending], now);
    if (resumes[i] <= t0) return total + After(t0, end);
    total += After(resumes[i], end);
  }
  if (bRunning) total += After(t0, suspends[SCHEDULER_TICK_RING - 1]);
  return total;
}

// The choice of the job to resume.

uint8_t PickCheapestLiveSlot(std::span<const TLiveSlot> live, uint8_t leadingDiscoveredChecks, uint8_t leadCount) {
  const TLiveSlot* best = &live.front();
  for (const TLiveSlot& slot : live.subspan(1)) {
    const bool bInLead = slot.m_nSlot < leadingDiscoveredChecks || slot.m_nSlot < leadCount;
    const uint64_t weight = uint64_t(slot.m_nSlot - best->m_nSlot) + (bInLead ? 2 : 4);
    if (best->m_nCost <= uint64_t(slot.m_nCost) * weight) break;
    best = &slot;
  }
  return best->m_nSlot;
}

bool HaveLeadingSlotsUsedFirstSlice(std::span<const TLiveSlot> live, uint8_t runningJobs,
                                    uint32_t firstJobSliceSeconds) {
  const auto leading = live.first(std::min<size_t>(runningJobs, live.size()));
  if (leading.empty()) return true;
  const auto cheapest = std::min_element(leading.begin(), leading.end(),
                                         [](const TLiveSlot& a, const TLiveSlot& b) { return a.m_nCost < b.m_nCost; });
  return cheapest->m_nCost >= 10 * firstJobSliceSeconds;
}

// The node's side of a scheduler: running a slot's job within its time
// slice and choosing the slot to wait for next; the job's side: giving the
// thread back when a slice is used up.
//
// The node runs the job on its own thread, switching to the job's thread of
// execution, which switches back when the job ends or at a suspension point
// once the slice is used up. Jobs nest: a job's search has nodes that run
// jobs of their own, so the waits of one thread form a chain from the
// outermost node to the job that runs. When the slice of a wait further out
// runs out, every wait inside it gives the thread up in turn, its job staying
// suspended where it stood, until the thread is back with the node whose
// slice it was; resumed, the waits inside go on as before, their slices
// counting only the time their schedulers ran.

namespace {

// A slice counts as used up this close to its end.
constexpr uint64_t SLICE_TOLERANCE_MS = 30;
// The wait of a cancelled job, which runs to its end.
constexpr uint64_t UNTIL_THE_END = UINT64_MAX;

}  // namespace

struct TScheduler::TSlotWait {
  TScheduler* m_pScheduler;
  uint8_t m_nSlot;
  uint64_t m_nStartMs;
  uint64_t m_nSliceMs;
  uint64_t m_nNextLookMs;  // the slice cannot run out before this time
  TSlotWait* m_pOuter = nullptr;
};

thread_local TScheduler::TSlotWait* TScheduler::t_pInnermostWait = nullptr;
thread_local TScheduler::TSlotWait* TScheduler::t_pSliceUsedUp = nullptr;
thread_local int32_t TScheduler::t_nLookCountdown = 0;

int8_t TScheduler::WaitForSlot(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  if (s.m_bFinished.load(std::memory_order_acquire)) return TakeResult(slot);
  m_setOutstandingSlots.insert(slot);
  ResumeForWait(slot);
  const int code = ComputeTimeSlice(slot);
  if (RunSlot(slot, SliceCodeMs(code)) && !s.m_bFinished.load(std::memory_order_acquire)) {
    SetSlotSuspended(slot, /*suspend=*/true, /*fromSweep=*/false);
    s.m_nCost += SliceCodeCost(code);
    if (IsAnySlotRunning()) SuspendRunningSlots();
    ApplyRedirect(slot);
    return RESULT_NO_VERDICT;
  }
  if (IsAnySlotRunning()) SuspendRunningSlots();
  ApplyRedirect(slot);
  m_setOutstandingSlots.erase(slot);
  return TakeResult(slot);
}

// True when the slice was used up before the job ended.
bool TScheduler::RunSlot(uint8_t slot, uint64_t sliceMs) {
  TSlot& s = m_aSlots[slot];
  const uint64_t start = Now();
  TSlotWait wait{this, slot, start, sliceMs, start};
  for (;;) {
    if (s.m_bJobEnded.load(std::memory_order_acquire)) break;
    wait.m_pOuter = t_pInnermostWait;
    t_pInnermostWait = &wait;
    s.m_pThread->Resume();
    t_pInnermostWait = wait.m_pOuter;
    if (s.m_pThread->HasEnded()) break;
    if (t_pSliceUsedUp == &wait || !TFiber::Current()) {
      t_pSliceUsedUp = nullptr;
      return true;
    }
    // The slice of a wait further out is used up: the job this node runs in
    // gives the thread up as well, and this wait goes on when it is resumed.
    TFiber::Yield();
  }
  m_Services.m_pPool->ParkThread(std::move(s.m_pThread));
  return false;
}

void TScheduler::RunToEnd(uint8_t slot) {
  while (m_aSlots[slot].m_pThread) RunSlot(slot, UNTIL_THE_END);
}

// The running time is looked at only once the slice could be over: until
// then the job runs on without the lock of the tick rings.
bool TScheduler::IsSliceUsedUp(TSlotWait& wait) const {
  if (wait.m_nSliceMs == UNTIL_THE_END) return false;
  const uint64_t now = Now();
  if (now < wait.m_nNextLookMs) return false;
  const uint64_t ran = GetRunningTimeSince(wait.m_nStartMs, false);
  if (ran + SLICE_TOLERANCE_MS >= wait.m_nSliceMs) return true;
  wait.m_nNextLookMs = now + (wait.m_nSliceMs - SLICE_TOLERANCE_MS - ran);
  return false;
}

bool TScheduler::PassSuspensionPoint(bool bSuspended) {
  TSlotWait* const innermost = t_pInnermostWait;
  if (!innermost) return false;
  if (!bSuspended && --t_nLookCountdown > 0) return false;
  t_nLookCountdown = int32_t(innermost->m_pScheduler->m_Services.m_nLookEvery);
  TSlotWait* usedUp = bSuspended ? innermost : nullptr;
  for (TSlotWait* wait = innermost; wait; wait = wait->m_pOuter)
    if (wait->m_pScheduler->IsSliceUsedUp(*wait)) usedUp = wait;
  if (!usedUp) return false;
  t_pSliceUsedUp = usedUp;
  TFiber::Yield();
  return true;
}

// Before its slice a suspended slot runs again, once no other slot does.
// The node runs, so its scheduler and its thread do too.
void TScheduler::ResumeForWait(uint8_t slot) {
  if (!m_aSlots[slot].m_bSuspended) return;
  if (IsAnySlotRunning()) SuspendRunningSlots();
  SetSlotSuspended(slot, /*suspend=*/false, /*fromSweep=*/false);
}

// The result of a finished slot; an error of its search is thrown here.
int8_t TScheduler::TakeResult(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  NodeThread().m_bWonStop |= s.m_bWonStop.load();
  if (s.m_Failure) std::rethrow_exception(s.m_Failure);
  return s.m_chResult.load(std::memory_order_acquire);
}

uint16_t TScheduler::GetSlotPlyValue(uint8_t slot) const {
  return m_aSlots[slot].m_nPlyValue.load(std::memory_order_acquire);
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
      s.m_chResult.store(RESULT_DOUBTFUL, std::memory_order_release);
      s.m_bFinished.store(1, std::memory_order_release);
      bSettled = true;
    }
  }
  problem.SetSolvingState(problem.m_nRedirectSavedState, problem.m_shRedirectSavedOwner);
  if (!bSettled) return;
  CancelSlotJob(s);
  RunToEnd(slot);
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

/*
 * Adds up how long a scheduler ran since t0 from two rings of ticks. Suspensions and resumptions
 * are pushed as they happen; the query pairs each resumption with the suspension that ended it and
 * cuts the intervals at t0 and now. A shorter path serves when no resumption came after t0.
 */
#include "search/scheduler_time.h"

#include <algorithm>

namespace {

void Push(uint64_t (&ring)[SCHEDULER_TICK_RING], uint64_t tick) {
  // Copied from the back because the ranges overlap; the oldest tick drops out.
  std::copy_backward(ring, ring + SCHEDULER_TICK_RING - 1, ring + SCHEDULER_TICK_RING);
  ring[0] = tick;
}

// Unsigned ticks would wrap to a huge span if to lay before from.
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
    // Running, with resumptions 300 and 100, suspension 200, t0 150 and now 400: the first round
    // adds 100, the second returns 100 + 50 = 150.
    if (resumes[i] <= t0) return total + After(t0, end);
    total += After(resumes[i], end);
  }
  // While running, the loop stops short of the oldest suspension; the time from t0 up to it counts
  // as running.
  if (bRunning) total += After(t0, suspends[SCHEDULER_TICK_RING - 1]);
  return total;
}

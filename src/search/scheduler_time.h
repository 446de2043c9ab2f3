#pragma once
// How long a scheduler has been running since a moment.
//
// A whole scheduler is suspended while the job it lives in is suspended by
// the scheduler above; a time slice counts only the time in which its
// scheduler ran. Each scheduler remembers the ticks of its last eight
// suspensions and resumptions, newest first.

#include <cstdint>

constexpr int SCHEDULER_TICK_RING = 8;

struct TSchedulerTickRings {
  uint64_t m_aSuspendTicks[SCHEDULER_TICK_RING];
  uint64_t m_aResumeTicks[SCHEDULER_TICK_RING];

  // Rings of a scheduler that has never been suspended: both filled with
  // now - 500 - i, so neither side is newer.
  static TSchedulerTickRings Fresh(uint64_t now);
  void PushSuspend(uint64_t tick);
  void PushResume(uint64_t tick);
};

// Milliseconds between t0 and now during which the scheduler ran. A
// suspension and a resumption with the same tick count as "suspended" when
// bTieSuspended is set (the caller knows that the job is suspended), else as
// "running". Only eight intervals are remembered: before the oldest one the
// scheduler counts as running.
uint64_t RunningTimeSince(const TSchedulerTickRings& rings, uint64_t t0, uint64_t now, bool bTieSuspended);

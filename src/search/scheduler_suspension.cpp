// Suspension and resumption of a scheduler's jobs. At most one slot of a
// scheduler runs at a time: a resumption is refused while another slot
// runs, and every wait of the node ends with the running slots suspended. A
// suspended job sleeps at its next black-node entry; the schedulers nested
// in it are suspended with it.

#include <iterator>
#include <mutex>

#include "platform/thread.h"
#include "search/scheduler.h"
#include "search/scheduler_globals.h"
#include "search/search_data.h"

namespace {

constexpr int MAP_LOCK_SPINS = 4000;

}  // namespace

// True when the slot now runs.
bool TScheduler::SetSlotSuspended(uint8_t slot, bool suspend, bool fromSweep) {
  // Sweeps run wholly under g_csScheduler, so none of another thread is
  // under way here.
  std::lock_guard lock(g_csScheduler);
  TSlot& s = m_aSlots[slot];
  std::lock_guard slots(m_csSlots);
  if (s.m_bFinished || s.m_bNotStarted) return false;
  if (fromSweep) {
    if (suspend) s.m_bSuspendedBeforeSweep = s.m_bSuspended;
    const bool bStays = suspend || s.m_bSuspendedBeforeSweep || IsAnySlotRunning(slot);
    if (!m_bStop) {
      s.m_bSuspended = bStays;
      JobThread(s).m_nSchedulerState = bStays ? 1 : 0;
    }
  } else if (!m_bStop && (suspend || !IsAnySlotRunning(slot))) {
    s.m_bSuspended = suspend;
    JobThread(s).m_nSchedulerState = suspend ? 1 : 0;
  }
  const bool bRuns = !s.m_bSuspended;
  if (!m_bStop) {
    SuspendNestedInJob(slot, !bRuns);
    if (suspend) SweepChildren(true);
  }
  return bRuns;
}

// The outermost scheduler nested in the slot's job follows the slot. The
// job thread's map lock is held meanwhile, so that scheduler stays alive.
void TScheduler::SuspendNestedInJob(uint8_t slot, bool suspend) {
  TSearchData& job = JobThread(m_aSlots[slot]);
  for (int attempt = 0; !job.m_csSchedulerJobs.TryEnter(); ++attempt) {
    if (m_bStop) return;
    if (attempt >= MAP_LOCK_SPINS) YieldThread();
  }
  std::lock_guard map(job.m_csSchedulerJobs, std::adopt_lock);
  const auto& schedulers = job.m_mapSchedulerJobs;
  const auto mine = schedulers.find(MapKey());
  if (mine == schedulers.end() || mine == schedulers.begin()) return;
  std::prev(mine)->second->SetSuspended(suspend);
}

// Children are suspended with any slot. On a resumption only those whose
// node's thread runs follow: the others live in jobs that stay suspended.
// The child set lock keeps each child alive while it is swept.
void TScheduler::SweepChildren(bool suspend) {
  std::lock_guard children(m_csChildren);
  for (TScheduler* child : m_setChildren)
    if (suspend || child->NodeThread().m_nSchedulerState == 0) child->SetSuspended(suspend);
}

// On a resumption the first slot that may run again runs.
void TScheduler::SetSuspended(bool suspend) {
  std::lock_guard lock(g_csScheduler);
  if (m_bSuspended == suspend) return;
  m_bSweeping = true;
  if (suspend) m_bSuspended = true;
  bool bResumed = false;
  for (int slot = 0; slot < SLOTS && !bResumed; ++slot)
    if (IsLive(uint8_t(slot)) && SetSlotSuspended(uint8_t(slot), suspend, true)) bResumed = true;
  if (suspend) {
    m_TickRings.PushSuspend(Now());
  } else {
    m_TickRings.PushResume(Now());
    m_bSuspended = false;
    if (!m_bStop) SweepChildren(false);
  }
  m_bSweeping = false;
}

void TScheduler::SuspendRunningSlots() {
  std::lock_guard lock(g_csScheduler);
  const int count = m_nMoveCount;
  for (int slot = 0; slot < count && slot < SLOTS; ++slot)
    if (IsRunning(uint8_t(slot))) SetSlotSuspended(uint8_t(slot), true, false);
}

// Each enclosing scheduler runs its first live slot below its move count.
bool TScheduler::AreAncestorsRunning() const {
  for (const TScheduler* ancestor = m_pParent; ancestor; ancestor = ancestor->m_pParent) {
    const int count = ancestor->m_nMoveCount;
    for (int slot = 0; slot < count && slot < SLOTS; ++slot) {
      if (!ancestor->IsLive(uint8_t(slot))) continue;
      if (ancestor->m_aSlots[slot].m_bSuspended) return false;
      break;
    }
  }
  return true;
}

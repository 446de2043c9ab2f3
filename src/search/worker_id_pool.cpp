/*
 * Hands out worker ids under a lock, giving the lowest free one at or above a start value that
 * depends on the processor count; a released id can be given again.
 */
#include "search/worker_id_pool.h"

#include <mutex>

// One and a half times the processor count, halves dropped: 8 gives 12 and 5 gives 7.
int16_t TWorkerIdPool::FirstId(uint64_t logicalProcessors) {
  return int16_t(logicalProcessors + logicalProcessors / 2);
}

int16_t TWorkerIdPool::Allocate(uint64_t logicalProcessors) {
  std::lock_guard lock(m_Lock);
  int16_t candidate = FirstId(logicalProcessors);
  // The set is ordered, so the walk stops at the first gap: from 12 with 12, 13 and 15 in use, the
  // candidate ends at 14.
  for (auto it = m_setInUse.lower_bound(candidate); it != m_setInUse.end() && *it == candidate; ++it) ++candidate;
  m_setInUse.insert(candidate);
  return candidate;
}

void TWorkerIdPool::Release(int16_t id) {
  std::lock_guard lock(m_Lock);
  // Erasing an id that is not in the set changes nothing, so a second release is harmless to the
  // set.
  m_setInUse.erase(id);
}

void TWorkerIdPool::Clear() {
  std::lock_guard lock(m_Lock);
  m_setInUse.clear();
}

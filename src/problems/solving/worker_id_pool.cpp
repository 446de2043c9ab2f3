// The problem's pool of worker ids: the smallest free id at or above the
// pool's first, under the pool's lock.

#include "problems/solving/worker_id_pool.h"

#include <algorithm>
#include <mutex>

int16_t TWorkerIdPool::FirstId(uint64_t logicalProcessors) {
  return int16_t(logicalProcessors + logicalProcessors / 2);
}

int32_t TWorkerIdPool::Allocate(uint64_t logicalProcessors, int32_t levelIdsEnd) {
  std::lock_guard lock(m_Lock);
  int32_t candidate = std::max<int32_t>(FirstId(logicalProcessors), levelIdsEnd);
  if (!IsWorkerIdRangeUsable(candidate, 1)) return WORKER_IDS_EXHAUSTED;
  for (auto it = m_setInUse.lower_bound(int16_t(candidate)); it != m_setInUse.end() && *it == candidate; ++it)
    ++candidate;
  if (!IsWorkerIdRangeUsable(candidate, 1)) return WORKER_IDS_EXHAUSTED;
  m_setInUse.insert(int16_t(candidate));
  return candidate;
}

void TWorkerIdPool::Release(int16_t id) {
  std::lock_guard lock(m_Lock);
  m_setInUse.erase(id);
}

size_t TWorkerIdPool::Clear() {
  // Counted under the lock: an Allocate racing the clear is either emptied
  // and counted, or lands after it and stays in use.
  TSpinFlagGuard lock(m_Lock);
  const size_t count = m_setInUse.size();
  m_setInUse.clear();
  return count;
}

int32_t TWorkerIdPool::Highest() {
  std::lock_guard lock(m_Lock);
  return m_setInUse.empty() ? -1 : *m_setInUse.rbegin();
}

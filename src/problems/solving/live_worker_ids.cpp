// The worker ids of the threads that search a problem now: a list of the
// threads' own entries under the registry's lock.

#include "problems/solving/live_worker_ids.h"

#include <mutex>

void TLiveWorkerEntry::Enter(TLiveWorkerIds& ids, int16_t id) {
  Leave();
  std::lock_guard lock(ids.m_Lock);
  m_pIds = &ids;
  m_shId = id;
  m_pPrevious = nullptr;
  m_pNext = ids.m_pFirst;
  if (m_pNext) m_pNext->m_pPrevious = this;
  ids.m_pFirst = this;
}

void TLiveWorkerEntry::Leave() {
  if (!m_pIds) return;
  std::lock_guard lock(m_pIds->m_Lock);
  if (m_pPrevious)
    m_pPrevious->m_pNext = m_pNext;
  else
    m_pIds->m_pFirst = m_pNext;
  if (m_pNext) m_pNext->m_pPrevious = m_pPrevious;
  m_pIds = nullptr;
  m_pPrevious = m_pNext = nullptr;
}

bool TLiveWorkerIds::Contains(int16_t id) const {
  std::lock_guard lock(m_Lock);
  for (const TLiveWorkerEntry* entry = m_pFirst; entry; entry = entry->m_pNext)
    if (entry->m_shId == id) return true;
  return false;
}

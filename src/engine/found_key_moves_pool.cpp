/*
 * Lends the pool's records to solving runs, and ties each loan to a problem's pointer until the
 * slot object dies. A record belongs to whoever flips its flag from 0 to 1; the count just reports
 * a full pool early.
 */
#include "engine/found_key_moves_pool.h"

TFoundKeyMovesPool g_FoundKeyMovesPool;

TFoundKeyMoves* TFoundKeyMovesPool::Take() {
  for (;;) {
    if (m_nInUse.load(std::memory_order_acquire) >= SLOTS) return nullptr;
    for (int i = 0; i < SLOTS; ++i) {
      if (m_abInUse[i].exchange(1, std::memory_order_acq_rel) != 0) continue;
      TFoundKeyMoves& record = m_aRecords[i];
      record.m_nCount.exchange(0, std::memory_order_acq_rel);
      record.m_nWriteIndex.exchange(0, std::memory_order_acq_rel);
      // Raised after the flag is won, so a thread finding every flag set with the count still
      // below SLOTS scans again.
      m_nInUse.fetch_add(1, std::memory_order_acq_rel);
      return &record;
    }
    // Every record was taken meanwhile: look at the count again.
  }
}

void TFoundKeyMovesPool::GiveBack(TFoundKeyMoves* record) {
  const auto index = record - m_aRecords;
  m_abInUse[index].exchange(0, std::memory_order_acq_rel);
  m_nInUse.fetch_sub(1, std::memory_order_acq_rel);
}

bool TFoundKeyMovesSlot::Acquire(TFoundKeyMoves** problemSlot) {
  m_ppProblemSlot = problemSlot;
  m_pRecord = m_Pool.Take();
  *problemSlot = m_pRecord;
  return m_pRecord != nullptr;
}

TFoundKeyMovesSlot::~TFoundKeyMovesSlot() {
  if (!m_pRecord) return;
  *m_ppProblemSlot = nullptr;
  m_Pool.GiveBack(m_pRecord);
}

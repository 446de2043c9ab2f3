/*
 * Holds the waiting side of the reader/writer lock: how a writer gets in and drains the readers,
 * and how a reader that met a writer backs off and tries again. Both sides announce themselves
 * first and look at the other's counter afterwards, and that order keeps them apart.
 */
#include "registers/rw_spin_lock.h"

#include "platform/clock.h"

namespace {

constexpr int SPINS_BEFORE_YIELD = 64000;
constexpr uint64_t SHORT_SLEEP_PERIOD_MS = 256;

// Reader back-off: plain re-reads first, then give the slice away, and after
// 256 ms of that sleep 1 ms at a time so that a long writer costs no CPU.
class TReaderBackoff {
 public:
  void Pause() {
    if (m_nSpins < SPINS_BEFORE_YIELD) {
      ++m_nSpins;
      return;
    }
    uint64_t now = GetTickCountMs();
    if (!m_bSleeping) {
      m_bSleeping = true;
      // The 256 ms count from the first pause after the spins, not from the start of the wait.
      m_nSleepStartMs = now;
    }
    if (now - m_nSleepStartMs < SHORT_SLEEP_PERIOD_MS)
      YieldThread();
    else
      SleepMs(1);
  }

 private:
  int m_nSpins = 0;
  bool m_bSleeping = false;
  uint64_t m_nSleepStartMs = 0;
};

// A writer that has taken m_nWriter but not yet stored its id counts as another thread, which is
// right: the calling thread cannot be between those two steps.
bool HoldsWriterOfOtherThread(const TRecursiveRWSpinLock& lock, uint32_t self) {
  return lock.m_nWriter.load() != 0 && lock.m_nOwnerThreadId.load(std::memory_order_relaxed) != self;
}

}  // namespace

// The slots are read one after another, so the sum is no snapshot while readers come and go.
uint32_t TRecursiveRWSpinLock::CountReaders() const {
  uint32_t readers = 0;
  for (const TReaderSlot& slot : m_aReaderSlots) readers += slot.m_nReaders.load();
  return readers;
}

TWriterLockGuard::TWriterLockGuard(TRecursiveRWSpinLock& lock) : m_pLock(&lock) {
  const uint32_t self = CurrentThreadId();
  for (long tries = 0;; ++tries) {
    // The plain load comes first so that waiting writers mostly read the word instead of fighting
    // over its cache line.
    if (lock.m_nWriter.load() == 0 && lock.m_nWriter.exchange(1) == 0) {
      lock.m_nOwnerThreadId.store(self, std::memory_order_relaxed);
      break;
    }
    // Only this thread ever stores its own id, so a match proves re-entry even with a relaxed
    // load.
    if (lock.m_nOwnerThreadId.load(std::memory_order_relaxed) == self) {
      lock.m_nRecursion.fetch_add(1, std::memory_order_relaxed);
      break;
    }
    if (tries >= 2 * SPINS_BEFORE_YIELD) YieldThread();
  }
  lock.m_nWaitingWriters.fetch_add(1);
  // A slot found empty stays so: its later readers see m_nWriter and wait.
  int spins = 0;
  for (const TRecursiveRWSpinLock::TReaderSlot& slot : lock.m_aReaderSlots)
    while (slot.m_nReaders.load() > 0)
      if (++spins >= SPINS_BEFORE_YIELD) YieldThread();
  lock.m_nWaitingWriters.fetch_sub(1);
}

TWriterLockGuard::~TWriterLockGuard() {
  if (!m_pLock) return;
  if (m_pLock->m_nRecursion.load(std::memory_order_relaxed) > 0) {
    m_pLock->m_nRecursion.fetch_sub(1, std::memory_order_relaxed);
    return;
  }
  // The owner is cleared before the word is released; the other way round, the zero could wipe out
  // the id of the next writer.
  m_pLock->m_nOwnerThreadId.store(0, std::memory_order_relaxed);
  m_pLock->m_nWriter.exchange(0);
}

void TReaderLockGuard::WaitAndEnter() {
  TRecursiveRWSpinLock& lock = *m_pLock;
  const uint32_t self = CurrentThreadId();
  const bool ownsWriter = lock.m_nWriter.load() != 0 && lock.m_nOwnerThreadId.load(std::memory_order_relaxed) == self;
  // The owning writer skips the waits, since it would be waiting for itself.
  if (!ownsWriter) {
    TReaderBackoff waitWriters;
    while (lock.m_nWaitingWriters.load() != 0) waitWriters.Pause();
    TReaderBackoff waitWriter;
    while (lock.m_nWriter.load() != 0) waitWriter.Pause();
  }
  for (;;) {
    m_pReaders->fetch_add(1);
    if (!HoldsWriterOfOtherThread(lock, self)) return;
    // The count is withdrawn before waiting, or the writer draining the slots would never get
    // through.
    m_pReaders->fetch_sub(1);
    TReaderBackoff waitWriter;
    while (lock.m_nWriter.load() != 0) waitWriter.Pause();
  }
}

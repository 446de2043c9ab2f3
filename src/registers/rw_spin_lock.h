#pragma once
// TRecursiveRWSpinLock: the reader/writer lock of the registers.
//
// Readers are the search threads probing a register at nearly every node, so
// the reader side costs two loads and one atomic increment when no writer is
// about. The readers inside are counted per thread slot, one cache line
// each: with one shared count every probe of every thread would move that
// line from core to core, and the probes of many threads would wait on one
// another. Writers (clear, clean-up, recount) are rare: they spin on the
// writer word, may re-enter from the owning thread, and then wait until the
// readers of every slot have left. Readers give way to waiting writers. The
// owning writer may also read its own lock, but must leave that reader side
// before it enters the writer side again, since every writer entry waits for
// the readers to drain.
//
// The counters are sequentially consistent: a reader raises its slot's count
// and then looks at m_nWriter, while a writer sets m_nWriter and then looks
// at every slot, so one of the two always sees the other.

#include <atomic>
#include <cstdint>

#include "platform/sync.h"
#include "platform/thread.h"

struct TRecursiveRWSpinLock {
  // Written only by writers: the readers' loads of them stay in their caches.
  alignas(64) std::atomic<uint32_t> m_nWriter{0};  // 1 while a writer holds the lock
  std::atomic<uint32_t> m_nRecursion{0};            // further entries of the owner
  std::atomic<uint32_t> m_nWaitingWriters{0};       // writers holding m_nWriter, waiting for readers
  std::atomic<uint32_t> m_nOwnerThreadId{0};        // 0 when no writer holds the lock

  struct alignas(64) TReaderSlot {
    std::atomic<uint32_t> m_nReaders{0};  // readers inside, of the threads of this slot
  };
  TReaderSlot m_aReaderSlots[THREAD_SPREAD_SLOTS];

  std::atomic<uint32_t>& ReadersOfThisThread() { return m_aReaderSlots[ThreadSpreadSlot()].m_nReaders; }
  // Readers inside, over every slot.
  uint32_t CountReaders() const;
};

// Scoped writer side; re-entrant for the owning thread.
class TWriterLockGuard {
 public:
  explicit TWriterLockGuard(TRecursiveRWSpinLock& lock);
  ~TWriterLockGuard();
  TWriterLockGuard(const TWriterLockGuard&) = delete;
  TWriterLockGuard& operator=(const TWriterLockGuard&) = delete;

 private:
  TRecursiveRWSpinLock* m_pLock;
};

// Scoped reader side. The constructor takes the fast path inline and only
// calls the waiting path when a writer is about.
class TReaderLockGuard {
 public:
  explicit TReaderLockGuard(TRecursiveRWSpinLock& lock) : m_pLock(&lock), m_pReaders(&lock.ReadersOfThisThread()) {
    if (lock.m_nWaitingWriters.load() + lock.m_nWriter.load() == 0) {
      m_pReaders->fetch_add(1);
      if (lock.m_nWriter.load() == 0) return;
      if (lock.m_nOwnerThreadId.load(std::memory_order_relaxed) == CurrentThreadId()) return;
      m_pReaders->fetch_sub(1);
    }
    WaitAndEnter();
  }
  ~TReaderLockGuard() { m_pReaders->fetch_sub(1); }
  TReaderLockGuard(const TReaderLockGuard&) = delete;
  TReaderLockGuard& operator=(const TReaderLockGuard&) = delete;

 private:
  void WaitAndEnter();
  TRecursiveRWSpinLock* m_pLock;
  std::atomic<uint32_t>* m_pReaders;  // the count this guard raised
};

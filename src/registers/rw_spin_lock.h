#pragma once
// TRecursiveRWSpinLock: the reader/writer lock of the registers.
//
// Readers are the search threads probing a register at nearly every node, so
// the reader side costs two loads and one atomic increment when no writer is
// about. Writers (clear, clean-up, recount) are rare: they spin on the writer
// word, may re-enter from the owning thread, and then wait until the readers
// inside have left. Readers give way to waiting writers. The owning writer
// may also read its own lock, but must leave that reader side before it
// enters the writer side again, since every writer entry waits for the
// readers to drain.
//
// The four counters are sequentially consistent: a reader raises m_nReaders
// and then looks at m_nWriter, while a writer sets m_nWriter and then looks
// at m_nReaders, so one of the two always sees the other.

#include <atomic>
#include <cstdint>

#include "platform/thread.h"

struct TRecursiveRWSpinLock {
  std::atomic<uint32_t> m_nWriter{0};          // 1 while a writer holds the lock
  std::atomic<uint32_t> m_nRecursion{0};       // further entries of the owner
  std::atomic<uint32_t> m_nWaitingWriters{0};  // writers holding m_nWriter, waiting for readers
  std::atomic<uint32_t> m_nReaders{0};         // readers inside
  std::atomic<uint32_t> m_nOwnerThreadId{0};   // 0 when no writer holds the lock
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
  explicit TReaderLockGuard(TRecursiveRWSpinLock& lock) : m_pLock(&lock) {
    if (lock.m_nWaitingWriters.load() + lock.m_nWriter.load() == 0) {
      lock.m_nReaders.fetch_add(1);
      if (lock.m_nWriter.load() == 0) return;
      if (lock.m_nOwnerThreadId.load(std::memory_order_relaxed) == CurrentThreadId()) return;
      lock.m_nReaders.fetch_sub(1);
    }
    WaitAndEnter();
  }
  ~TReaderLockGuard() {
    if (m_pLock) m_pLock->m_nReaders.fetch_sub(1);
  }
  TReaderLockGuard(const TReaderLockGuard&) = delete;
  TReaderLockGuard& operator=(const TReaderLockGuard&) = delete;

 private:
  void WaitAndEnter();
  TRecursiveRWSpinLock* m_pLock;
};

#pragma once
// Scoped lock guards shared by the whole program.

#include <atomic>
#include <cstdint>

// Holds a critical section (any lockable with lock and unlock) for its scope.
// It may be left early; its destructor then does nothing.
template <class TLockable>
class TCriticalSectionGuard {
 public:
  TCriticalSectionGuard(TLockable& section, bool bEnter) : m_pSection(&section) {
    if (bEnter) {
      m_pSection->lock();
      m_nEntered = 1;
    }
  }
  ~TCriticalSectionGuard() { Leave(); }
  TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
  TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

  // Leaves the section when the guard holds it; otherwise does nothing.
  void Leave() {
    if (m_nEntered > 0) LeaveNow();
  }
  // Leaves the section without a test, for a guard known to hold it.
  void LeaveNow() {
    --m_nEntered;
    m_pSection->unlock();
  }

 private:
  int32_t m_nEntered = 0;
  TLockable* m_pSection;
};

// The program's one global spin lock: a 16-bit counter taken by atomic add.
// The special-heuristics relaxation holds it while it updates the per-thread
// time stamps of a problem.
extern std::atomic<int16_t> g_nGlobalSpinCounter;

class TGlobalSpinLockGuard {
 public:
  TGlobalSpinLockGuard() = default;
  ~TGlobalSpinLockGuard() {
    if (m_pCounter) m_pCounter->fetch_sub(1, std::memory_order_release);
  }
  TGlobalSpinLockGuard(const TGlobalSpinLockGuard&) = delete;
  TGlobalSpinLockGuard& operator=(const TGlobalSpinLockGuard&) = delete;

 private:
  friend void AcquireGlobalSpinLock(TGlobalSpinLockGuard& guard);
  std::atomic<int16_t>* m_pCounter = nullptr;
};

// Takes the global spin lock into the guard, spinning (and yielding every
// 100th pass) until the counter shows no other holder; the guard releases it.
void AcquireGlobalSpinLock(TGlobalSpinLockGuard& guard);

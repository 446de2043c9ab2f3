/*
 * Spins on one shared counter: an attempt adds one, wins when the result is at most 1, and
 * otherwise takes its one back before retrying.
 */
#include "board/lock_guards.h"

#include <thread>

std::atomic<int16_t> g_nGlobalSpinCounter{0};

void AcquireGlobalSpinLock(TGlobalSpinLockGuard& guard) {
  guard.m_pCounter = &g_nGlobalSpinCounter;
  if (g_nGlobalSpinCounter.fetch_add(1, std::memory_order_acquire) + 1 <= 1) return;
  for (unsigned pass = 1;; ++pass) {
    g_nGlobalSpinCounter.fetch_sub(1, std::memory_order_relaxed);
    if (pass % 100 == 0) std::this_thread::yield();
    if (g_nGlobalSpinCounter.fetch_add(1, std::memory_order_acquire) + 1 <= 1) return;
  }
}

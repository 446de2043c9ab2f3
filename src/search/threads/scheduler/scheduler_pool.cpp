/*
 * Passes fibers from ended jobs to new ones through a mutex-guarded vector, locked only while the
 * vector is searched or changed, so stacks are mapped and freed outside the lock.
 */
#include "search/threads/scheduler/scheduler_pool.h"

#include <algorithm>
#include <new>

#include "app/settings.h"

TSchedulerThreadPool g_SchedulerThreadPool(g_bSchedulerThreadPool);

TSchedulerThreadPool::TSchedulerThreadPool(const std::atomic<uint8_t>& enabled, size_t maxParked)
    : m_bEnabled(enabled), m_nMaxParked(maxParked) {}

std::unique_ptr<TSchedulerThread> TSchedulerThreadPool::AcquireThread(size_t stackBytes) {
  {
    std::lock_guard lock(m_Mutex);
    // First fit from the back: with stacks of 8, 4 and 2 MB parked, a request for 3 MB takes the 4
    // MB one.
    const auto parked = std::find_if(m_Parked.rbegin(), m_Parked.rend(),
                                     [stackBytes](const auto& thread) { return thread->StackBytes() >= stackBytes; });
    if (parked != m_Parked.rend()) {
      std::unique_ptr<TSchedulerThread> thread = std::move(*parked);
      // base() points one element past its reverse iterator, hence the step to reach the emptied
      // entry.
      m_Parked.erase(std::next(parked).base());
      return thread;
    }
  }
  return TFiber::Create(stackBytes);
}

void TSchedulerThreadPool::ParkThread(std::unique_ptr<TSchedulerThread> thread) {
  if (!thread || !thread->HasEnded()) return;
  {
    std::lock_guard lock(m_Mutex);
    if (m_Parked.size() < m_nMaxParked && m_bEnabled.load(std::memory_order_relaxed)) {
      try {
        // If growing the vector throws, thread has not been moved from and is freed below.
        m_Parked.push_back(std::move(thread));
        return;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  thread.reset();  // freed outside the lock
}

void TSchedulerThreadPool::Shutdown() {
  std::vector<std::unique_ptr<TSchedulerThread>> parked;
  {
    std::lock_guard lock(m_Mutex);
    parked.swap(m_Parked);
  }
}

size_t TSchedulerThreadPool::CountParked() const {
  std::lock_guard lock(m_Mutex);
  return m_Parked.size();
}

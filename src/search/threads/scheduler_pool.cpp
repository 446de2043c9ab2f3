/*
 * Keeps finished job threads for reuse, so that AcquireThread starts a new one just when no parked
 * thread fits. A record sits in m_Live while its thread works or waits, with m_Parked pointing at
 * the waiting ones, and moves to m_Ended when ParkThread turns the thread away. ThreadBody
 * alternates between a job and ParkThread; the record's wake event announces either the next job
 * or the stop. Records leave m_Ended through CloseIfExited, CloseEndedThreads or Shutdown, which
 * join after releasing m_Mutex, so a join holds up no other user of the pool.
 */
#include "search/threads/scheduler_pool.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/settings.h"

namespace {

constexpr uint32_t RETRY_SLEEP_MS = 1;

}  // namespace

TSchedulerThreadPool g_SchedulerThreadPool(g_bSchedulerThreadPool);

TSchedulerThreadPool::TSchedulerThreadPool(const std::atomic<uint8_t>& enabled, size_t maxParked)
    : m_bEnabled(enabled), m_nMaxParked(maxParked) {
  // The events' shared state comes into being before the pool is complete,
  // so it outlives the pool, whose destructor still sets and waits on events.
  TEvent(TEvent::TReset::Manual).Set();
}

// Threads still running a job are let finish it and park first.
TSchedulerThreadPool::~TSchedulerThreadPool() {
  // A thread in the middle of a job is live but not parked, so one Shutdown misses it; the rounds
  // repeat until none is left.
  for (Shutdown(); CountLive() > 0; Shutdown()) SleepMs(RETRY_SLEEP_MS);
}

TSchedulerThreadHandle TSchedulerThreadPool::AcquireThread(TSchedulerJobRunner& scheduler, uint8_t slot,
                                                           size_t stackBytes, int priority) {
  {
    std::lock_guard lock(m_Mutex);
    // With stacks of 1, 8 and 4 MiB parked in that order, a request for 2 MiB takes the 4 and one
    // for 6 takes the 8.
    const auto parked = std::find_if(m_Parked.rbegin(), m_Parked.rend(), [stackBytes](const TSchedulerThread* t) {
      return t->m_nStackBytes >= stackBytes;
    });
    if (parked != m_Parked.rend()) {
      TSchedulerThread* thread = *parked;
      // A reverse iterator's base() lies one past its element, so the next one's base() is the
      // element itself.
      m_Parked.erase(std::next(parked).base());
      thread->m_pScheduler = &scheduler;
      thread->m_nSlot = slot;
      thread->m_pThread->SetPriority(priority);
      // The woken thread reads its job without the lock, so scheduler and slot must be written
      // before this.
      thread->m_Wake.Set();
      return thread->m_hThread;
    }
  }
  CloseEndedThreads();
  std::unique_ptr<TSchedulerThread> record(new (std::nothrow) TSchedulerThread);
  if (!record) return 0;
  record->m_pScheduler = &scheduler;
  record->m_nSlot = slot;
  record->m_nStackBytes = stackBytes;
  return StartThread(std::move(record), priority);
}

// The thread starts held back, is registered, and only then runs.
TSchedulerThreadHandle TSchedulerThreadPool::StartThread(std::unique_ptr<TSchedulerThread> record, int priority) {
  TSchedulerThread* thread = record.get();
  for (int attempt = 0; attempt < START_TRIES && !thread->m_pThread; ++attempt) {
    if (attempt) SleepMs(RETRY_SLEEP_MS);
    thread->m_pThread =
        TThread::Start([this, thread] { ThreadBody(*thread); }, thread->m_nStackBytes, TThread::TStart::Suspended);
  }
  if (!thread->m_pThread) return 0;
  thread->m_pThread->SetPriority(priority);
  if (!RegisterLive(record)) return 0;  // the record's thread never runs its body
  // Copied before Resume: once running, the thread may finish and its record be closed and freed.
  const TSchedulerThreadHandle handle = thread->m_hThread;
  thread->m_pThread->Resume();
  return handle;
}

bool TSchedulerThreadPool::RegisterLive(std::unique_ptr<TSchedulerThread>& record) {
  for (int attempt = 0; attempt < START_TRIES; ++attempt) {
    if (attempt) SleepMs(RETRY_SLEEP_MS);
    std::lock_guard lock(m_Mutex);
    try {
      const TSchedulerThreadHandle handle = m_nLastHandle + 1;
      record->m_hThread = handle;
      m_Live.emplace(handle, std::move(record));
      // Advanced after the insertion, so a failed attempt uses up no number; the first handle is
      // 1, which keeps 0 free.
      m_nLastHandle = handle;
      return true;
    } catch (const std::bad_alloc&) {
    }
  }
  return false;
}

TEvent* TSchedulerThreadPool::ParkThread(TSchedulerThread& thread) {
  for (;;) {
    {
      std::lock_guard lock(m_Mutex);
      try {
        if (m_Parked.size() < m_nMaxParked && m_bEnabled.load(std::memory_order_relaxed)) {
          m_Parked.push_back(&thread);
          return &thread.m_Wake;
        }
        // The entry exists: threads are registered before they run, and Shutdown removes parked
        // ones only.
        auto live = m_Live.find(thread.m_hThread);
        m_Ended.emplace(thread.m_hThread, std::move(live->second));
        m_Live.erase(live);
        thread.m_bStop = 1;
        return nullptr;
      } catch (const std::bad_alloc&) {
      }
    }
    // Out of memory, the thread can neither park nor be recorded as ended, so it tries without
    // limit, sleeping outside the lock.
    SleepMs(RETRY_SLEEP_MS);
  }
}

bool TSchedulerThreadPool::CloseIfExited(TSchedulerThreadHandle handle) {
  std::unique_ptr<TSchedulerThread> ended;
  {
    std::lock_guard lock(m_Mutex);
    const auto found = m_Ended.find(handle);
    if (found == m_Ended.end()) return false;
    ended = std::move(found->second);
    m_Ended.erase(found);
  }
  // The thread may still be on its way out of ThreadBody; this waits for the rest.
  ended->m_pThread->Join();
  return true;
}

// Threads that ended while their scheduler was no longer looking.
void TSchedulerThreadPool::CloseEndedThreads() {
  std::vector<std::unique_ptr<TSchedulerThread>> ended;
  {
    std::lock_guard lock(m_Mutex);
    for (auto it = m_Ended.begin(); it != m_Ended.end();) {
      if (!it->second->m_pThread->HasEnded()) {
        ++it;
        continue;
      }
      try {
        // When growing the vector fails, the record has not been moved and stays in m_Ended for a
        // later call.
        ended.push_back(std::move(it->second));
      } catch (const std::bad_alloc&) {
        break;
      }
      it = m_Ended.erase(it);
    }
  }
  for (auto& thread : ended) thread->m_pThread->Join();
}

void TSchedulerThreadPool::Shutdown() {
  std::vector<std::unique_ptr<TSchedulerThread>> ending;
  {
    std::lock_guard lock(m_Mutex);
    // Reserved before anything changes, so the moves below cannot fail halfway for lack of memory.
    ending.reserve(m_Parked.size() + m_Ended.size());
    for (TSchedulerThread* thread : m_Parked) {
      auto live = m_Live.find(thread->m_hThread);
      ending.push_back(std::move(live->second));
      m_Live.erase(live);
      // Must precede the wake-up, or the thread could find no stop and run its old job again.
      thread->m_bStop = 1;
      thread->m_Wake.Set();
    }
    m_Parked.clear();
    for (auto& [handle, thread] : m_Ended) ending.push_back(std::move(thread));
    m_Ended.clear();
  }
  for (auto& thread : ending) thread->m_pThread->Join();
}

size_t TSchedulerThreadPool::CountParked() const {
  std::lock_guard lock(m_Mutex);
  return m_Parked.size();
}

size_t TSchedulerThreadPool::CountLive() const {
  std::lock_guard lock(m_Mutex);
  return m_Live.size();
}

// Runs a job, parks, and runs the next job it is handed until it is told to
// end. The jobs catch their own errors, so nothing escapes.
void TSchedulerThreadPool::ThreadBody(TSchedulerThread& thread) {
  while (!thread.m_bStop) {
    thread.m_pScheduler->RunJob(thread.m_nSlot);
    TEvent* wake = ParkThread(thread);
    if (!wake) return;
    wake->Wait(WAIT_INFINITE);
  }
}

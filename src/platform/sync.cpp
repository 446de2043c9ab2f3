// Events with the waits on several of them, the back-off of the spin locks,
// the global spin lock and the spread counter.

#include "platform/sync.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

// Events and the waits on them.
struct TEventWaiter {
  // One per blocked call, on that caller's stack; a condition variable of its own lets Set wake
  // just the threads registered with the event.
  std::condition_variable m_Wake;
};

namespace {

// One mutex for all events lets a wait-all test and consume several of them as a single step.
std::mutex& EventMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

// The waits over a list of events; every member runs under EventMutex.
class TEventWaitList {
 public:
  TEventWaitList(std::span<TEvent* const> events, bool waitAll) : m_Events(events), m_bWaitAll(waitAll) {}

  bool IsValid() const {
    return !m_Events.empty() && std::none_of(m_Events.begin(), m_Events.end(), [](TEvent* e) { return !e; });
  }

  // The wait's result when it can be satisfied now, consuming what it takes.
  std::optional<int> TryTake() {
    if (m_bWaitAll) {
      if (!std::all_of(m_Events.begin(), m_Events.end(), [](TEvent* e) { return e->m_bSignalled; }))
        return std::nullopt;
      for (TEvent* event : m_Events) Consume(*event);
      return 0;
    }
    for (size_t i = 0; i < m_Events.size(); ++i)
      if (m_Events[i]->m_bSignalled) {
        Consume(*m_Events[i]);
        return static_cast<int>(i);
      }
    return std::nullopt;
  }

  void Register(TEventWaiter* waiter) {
    for (TEvent* event : m_Events) event->m_Waiters.push_back(waiter);
  }

  void Unregister(TEventWaiter* waiter) {
    // Erases every entry of the waiter, so an event listed twice, or one that Register never
    // reached, is handled too.
    for (TEvent* event : m_Events) std::erase(event->m_Waiters, waiter);
  }

 private:
  static void Consume(TEvent& event) {
    if (!event.m_bManualReset) event.m_bSignalled = false;
  }

  std::span<TEvent* const> m_Events;
  bool m_bWaitAll;
};

namespace {

int WaitForEvents(std::span<TEvent* const> events, bool waitAll, uint32_t timeoutMs) {
  TEventWaitList list(events, waitAll);
  if (!list.IsValid()) return WAIT_RESULT_FAILED;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

  std::unique_lock lock(EventMutex());
  if (auto result = list.TryTake()) return *result;
  if (timeoutMs == 0) return WAIT_RESULT_TIMEOUT;

  TEventWaiter waiter;
  try {
    list.Register(&waiter);
  } catch (const std::bad_alloc&) {
    // push_back may fail midway through the list; the entries already made would point to a waiter
    // that ends with this call.
    list.Unregister(&waiter);
    return WAIT_RESULT_FAILED;
  }
  std::optional<int> result;
  // A wake-up is only a hint: another waiter may have taken the auto-reset event first, or a
  // wait-all may still lack one. The deadline is fixed before the loop, so such wake-ups do not
  // lengthen the wait.
  while (!(result = list.TryTake())) {
    if (timeoutMs == WAIT_INFINITE)
      waiter.m_Wake.wait(lock);
    else if (waiter.m_Wake.wait_until(lock, deadline) == std::cv_status::timeout) {
      // An event may be set between the time-out and the return of the mutex, so one last try is
      // made.
      result = list.TryTake();
      break;
    }
  }
  // Still under the mutex, so that no Set can find the waiter once it is gone.
  list.Unregister(&waiter);
  return result.value_or(WAIT_RESULT_TIMEOUT);
}

}  // namespace

TEvent::TEvent(TReset reset, bool initiallySet)
    : m_bManualReset(reset == TReset::Manual), m_bSignalled(initiallySet) {}

void TEvent::Set() {
  std::lock_guard lock(EventMutex());
  m_bSignalled = true;
  // Several waiters of an auto-reset event may wake, but the first to get the mutex takes the
  // signal and the others go on waiting.
  for (TEventWaiter* waiter : m_Waiters) waiter->m_Wake.notify_one();
}

void TEvent::Reset() {
  std::lock_guard lock(EventMutex());
  m_bSignalled = false;
}

bool TEvent::Wait(uint32_t timeoutMs) {
  TEvent* self = this;
  return WaitForEvents(std::span(&self, 1), false, timeoutMs) == 0;
}

bool TEvent::IsSet() const {
  std::lock_guard lock(EventMutex());
  return m_bSignalled;
}

int WaitForAnyEvent(std::span<TEvent* const> events, uint32_t timeoutMs) {
  return WaitForEvents(events, false, timeoutMs);
}

int WaitForAllEvents(std::span<TEvent* const> events, uint32_t timeoutMs) {
  return WaitForEvents(events, true, timeoutMs);
}

// The back-off of the spin locks and the global spin lock.

namespace {

constexpr uint32_t PAUSE_ROUNDS = 10;  // the last of them 512 pauses between reads

inline void PauseProcessor() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
  asm volatile("yield");
#endif
}

}  // namespace

void TSpinBackoff::Pause() noexcept {
  if (m_nRound < PAUSE_ROUNDS) {
    // Rounds 0 to 9 make 1, 2, 4 and so on up to 512 pauses, 1023 in all, before the calls start
    // to yield.
    for (uint32_t i = 0; i < 1u << m_nRound; ++i) PauseProcessor();
    ++m_nRound;
    return;
  }
  std::this_thread::yield();
}

std::atomic<int16_t> g_nGlobalSpinCounter{0};

void AcquireGlobalSpinLock(TGlobalSpinLockGuard& guard) {
  TSpinBackoff backoff;
  for (;;) {
    // Set anew for each attempt, since a failed compare-exchange writes the value it saw into it.
    int16_t free = 0;
    if (g_nGlobalSpinCounter.load(std::memory_order_relaxed) == 0 &&
        g_nGlobalSpinCounter.compare_exchange_weak(free, 1, std::memory_order_acquire, std::memory_order_relaxed))
      break;
    backoff.Pause();
  }
  guard.m_pCounter = &g_nGlobalSpinCounter;
}

// The thread slots of the spread structures, and the spread counter.

uint64_t TSpreadCounter::load() const {
  uint64_t sum = 0;
  for (const TSlot& slot : m_aSlots) sum += slot.m_nCount.load(std::memory_order_relaxed);
  return sum;
}

TSpreadCounter& TSpreadCounter::operator=(uint64_t value) {
  for (TSlot& slot : m_aSlots) slot.m_nCount.store(0, std::memory_order_relaxed);
  m_aSlots[0].m_nCount.store(value, std::memory_order_relaxed);
  return *this;
}

uint32_t TBatchedCount::Load() const {
  uint32_t count = m_nWord.load(std::memory_order_relaxed);
  // A slot may be below 0 for a moment; the cast keeps the sum right modulo 2^32: a word of 128
  // and a slot of -3 give 125.
  for (const TSlot& slot : m_aSlots) count += uint32_t(slot.m_nGathered.load(std::memory_order_relaxed));
  return count;
}

void TBatchedCount::Reset(uint32_t value) {
  for (TSlot& slot : m_aSlots) slot.m_nGathered.store(0, std::memory_order_relaxed);
  m_nWord.store(value, std::memory_order_relaxed);
}

void TBatchedCount::Swap(TBatchedCount& other) {
  // Only the totals change places: a word of 64 with 5 in the slots becomes a word of 69 with
  // empty slots in the other.
  const uint32_t mine = Load();
  Reset(other.Load());
  other.Reset(mine);
}

size_t TakeNextThreadSpreadSlot() {
  static std::atomic<size_t> next{0};
  // With 64 slots, the 65th thread to ask gets slot 0 again.
  return next.fetch_add(1, std::memory_order_relaxed) % THREAD_SPREAD_SLOTS;
}

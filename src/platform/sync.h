#pragma once
// The synchronisation of the engine's threads: critical sections, one-byte
// spin locks, events with the waits on several of them, and the scoped
// guards of these locks.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

// Critical sections. A critical section of the engine is a mutex; the spin
// count its creator passes is accepted for readability at the call site and
// ignored, since the standard mutexes already spin briefly before they sleep.
//
// TCriticalSection may not be entered twice by one thread. Code that re-enters
// a section through nested calls (the scheduler does) uses
// TRecursiveCriticalSection. Both are Lockable, so std::lock_guard,
// std::unique_lock and std::scoped_lock work with them; TryEnter is the
// non-blocking attempt.
template <class TMutex>
class TBasicCriticalSection {
 public:
  explicit TBasicCriticalSection(uint32_t spinCount = 0) { static_cast<void>(spinCount); }
  TBasicCriticalSection(const TBasicCriticalSection&) = delete;
  TBasicCriticalSection& operator=(const TBasicCriticalSection&) = delete;

  void Enter() { m_Mutex.lock(); }
  void Leave() { m_Mutex.unlock(); }
  bool TryEnter() { return m_Mutex.try_lock(); }

  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

 private:
  TMutex m_Mutex;
};

using TCriticalSection = TBasicCriticalSection<std::mutex>;
using TRecursiveCriticalSection = TBasicCriticalSection<std::recursive_mutex>;

// One-byte spin locks for short critical regions (the solving state of a
// problem, small pools, the lock byte of a hash slot). A byte is 0 while free
// and 1 while held. Taking it spins on an atomic exchange, yielding the
// processor between attempts; the acquire/release pair orders the data the
// lock guards.
using TSpinByte = std::atomic<uint8_t>;

inline bool TryLockSpinByte(TSpinByte& byte) noexcept {
  return byte.exchange(1, std::memory_order_acquire) == 0;
}

inline void LockSpinByte(TSpinByte& byte) noexcept {
  while (!TryLockSpinByte(byte)) std::this_thread::yield();
}

inline void UnlockSpinByte(TSpinByte& byte) noexcept { byte.store(0, std::memory_order_release); }

class TSpinFlag {
 public:
  TSpinFlag() = default;
  TSpinFlag(const TSpinFlag&) = delete;
  TSpinFlag& operator=(const TSpinFlag&) = delete;

  void Lock() noexcept { LockSpinByte(m_Byte); }
  void Unlock() noexcept { UnlockSpinByte(m_Byte); }
  bool TryLock() noexcept { return TryLockSpinByte(m_Byte); }

  // Lockable, for std::lock_guard and friends.
  void lock() noexcept { Lock(); }
  void unlock() noexcept { Unlock(); }
  bool try_lock() noexcept { return TryLock(); }

 private:
  TSpinByte m_Byte{0};
};

static_assert(sizeof(TSpinFlag) == 1, "TSpinFlag is one byte in the records that hold it");

// TRelaxedAtomic: a value that one thread writes and other threads read now
// and then (the progress display, the scheduler, a level spawner, a switch
// such as safe mode that any search thread may turn on), with no order
// implied. It reads and writes like the plain value and copies as
// one, so records that hold it keep their member-by-member copy.
template <class T>
class TRelaxedAtomic {
 public:
  TRelaxedAtomic(T value = T()) : m_Value(value) {}
  TRelaxedAtomic(const TRelaxedAtomic& other) : m_Value(other.Load()) {}
  TRelaxedAtomic& operator=(const TRelaxedAtomic& other) {
    Store(other.Load());
    return *this;
  }
  TRelaxedAtomic& operator=(T value) {
    Store(value);
    return *this;
  }
  operator T() const { return Load(); }

  T Load() const { return m_Value.load(std::memory_order_relaxed); }
  void Store(T value) { m_Value.store(value, std::memory_order_relaxed); }
  T Exchange(T value) { return m_Value.exchange(value); }
  T FetchAdd(T delta) { return m_Value.fetch_add(delta, std::memory_order_relaxed); }

 private:
  std::atomic<T> m_Value;
};

// The slot a thread takes in the structures spread over cache lines by
// thread (the spread counter, the readers of the registers' locks): threads
// take the slots in turn as they first ask, so that the threads running at
// one time rarely share one; more threads than slots share some.
constexpr size_t THREAD_SPREAD_SLOTS = 64;
size_t TakeNextThreadSpreadSlot();
inline size_t ThreadSpreadSlot() {
  static thread_local size_t slot = THREAD_SPREAD_SLOTS;
  if (slot == THREAD_SPREAD_SLOTS) [[unlikely]]
    slot = TakeNextThreadSpreadSlot();
  return slot;
}

// TSpreadCounter: a count that every search thread raises at a high rate
// (the positions of a problem) and that is read now and then. One atomic
// word would move from core to core on every raise and stall all of them,
// so each thread raises a slot of its own, one cache line each, and a read
// adds the slots up. Raises are relaxed: while threads count, a read may lag
// behind them; once they have ended it is exact.
class TSpreadCounter {
 public:
  static constexpr size_t SLOTS = THREAD_SPREAD_SLOTS;

  TSpreadCounter() = default;
  TSpreadCounter(const TSpreadCounter&) = delete;
  TSpreadCounter& operator=(const TSpreadCounter&) = delete;

  void fetch_add(uint64_t delta, std::memory_order order = std::memory_order_relaxed) {
    ThreadSlot().fetch_add(delta, order);
    OwnTally() += delta;
  }
  TSpreadCounter& operator++() {
    fetch_add(1);
    return *this;
  }
  uint64_t load() const;
  operator uint64_t() const { return load(); }
  // Sets the count; only while no thread raises it.
  TSpreadCounter& operator=(uint64_t value);
  // What the calling thread has added to the spread counters so far: a
  // thread's own share of the count, which the slots cannot tell once more
  // threads than slots have run.
  static uint64_t RaisedByThisThread() { return OwnTally(); }
  // Adds to the calling thread's share what other threads counted for it
  // (the helpers of its search).
  static void CountForThisThread(uint64_t delta) { OwnTally() += delta; }

 private:
  static uint64_t& OwnTally() {
    static thread_local uint64_t tally = 0;
    return tally;
  }
  struct alignas(64) TSlot {
    std::atomic<uint64_t> m_nCount{0};
  };
  std::atomic<uint64_t>& ThreadSlot() { return m_aSlots[ThreadSpreadSlot()].m_nCount; }

  TSlot m_aSlots[SLOTS];
};

// TBatchedCount: a count that every search thread raises at a high rate and
// compares with a limit at nearly every raise (the records of a temporary
// register against its room). One atomic word would move from core to core on
// every raise, and a spread counter would make every comparison add up all its
// slots. Here a thread's raises gather in a slot of its own, one cache line
// each, and reach the shared word BATCH at a time: the word changes once in
// BATCH raises of a thread, so the comparisons read it from their caches. The
// count is the word plus the slots, modulo 2^32; a subtraction goes to the
// word alone. Resets happen only while no thread raises the count.
class TBatchedCount {
 public:
  static constexpr int32_t BATCH = 64;

  TBatchedCount() = default;
  TBatchedCount(const TBatchedCount&) = delete;
  TBatchedCount& operator=(const TBatchedCount&) = delete;

  // Threads that share a slot may both pass the batch: both move a batch to
  // the word, and the slot goes below 0 for a while, never the count.
  void Raise() {
    std::atomic<int32_t>& slot = m_aSlots[ThreadSpreadSlot()].m_nGathered;
    if (slot.fetch_add(1, std::memory_order_relaxed) + 1 < BATCH) return;
    m_nWord.fetch_add(uint32_t(BATCH), std::memory_order_relaxed);
    slot.fetch_sub(BATCH, std::memory_order_relaxed);
  }
  void Subtract(uint32_t count) { m_nWord.fetch_sub(count, std::memory_order_relaxed); }
  // The count: while threads raise it, a read may lag behind them.
  uint32_t Load() const;
  // At least the count, from the word alone: a slot holds less than BATCH
  // but for the raises under way of threads that share it. A word that a
  // subtraction took below the slots' share reads as more than any count.
  uint64_t UpperBound() const { return uint64_t(m_nWord.load(std::memory_order_relaxed)) + SLOTS_SHARE_BOUND; }
  void Reset(uint32_t value);
  // Exchanges the two counts; only while no thread raises either.
  void Swap(TBatchedCount& other);

 private:
  static constexpr uint64_t SLOTS_SHARE_BOUND = THREAD_SPREAD_SLOTS * 2 * BATCH;

  alignas(64) std::atomic<uint32_t> m_nWord{0};
  struct alignas(64) TSlot {
    std::atomic<int32_t> m_nGathered{0};
  };
  TSlot m_aSlots[THREAD_SPREAD_SLOTS];
};

// Events and waiting on several of them at once.
//
// A manual-reset event stays set until Reset; an auto-reset event is reset by
// the one wait that it releases. WaitForAnyEvent and WaitForAllEvents follow
// the rules of the system wait the engine was designed around: wait-any
// reports the lowest index among the set events and consumes only that one;
// wait-all returns when every event is set at the same moment and consumes
// the auto-reset ones together. A thread's end is an event too
// (TThread::EndedEvent), so threads and events are waited on alike.
//
// All events share one internal mutex; a waiter registers with the events it
// waits on and only those wake it, so parked threads are not woken by
// unrelated events.
constexpr uint32_t WAIT_INFINITE = UINT32_MAX;

// Results of the waits besides the index of a signalled event.
constexpr int WAIT_RESULT_TIMEOUT = -1;
constexpr int WAIT_RESULT_FAILED = -2;  // no events, or a null entry

struct TEventWaiter;

class TEvent {
 public:
  enum class TReset { Manual, Auto };

  explicit TEvent(TReset reset, bool initiallySet = false);
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void Set();
  void Reset();
  // True when the event was set within the time-out (consuming it when it
  // resets automatically); time-out 0 only tests.
  bool Wait(uint32_t timeoutMs = WAIT_INFINITE);
  // Looks without consuming.
  bool IsSet() const;

 private:
  friend class TEventWaitList;

  const bool m_bManualReset;
  bool m_bSignalled;
  std::vector<TEventWaiter*> m_Waiters;
};

// Index of the event that released the wait, WAIT_RESULT_TIMEOUT or
// WAIT_RESULT_FAILED.
int WaitForAnyEvent(std::span<TEvent* const> events, uint32_t timeoutMs);
// 0 when all were set together, WAIT_RESULT_TIMEOUT or WAIT_RESULT_FAILED.
int WaitForAllEvents(std::span<TEvent* const> events, uint32_t timeoutMs);

// Scoped lock guards shared by the whole program.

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

// Waiting for a lock word to come free: re-reads with the processor's pause
// hint, twice as many between reads each round up to a cap, and after that
// gives the time slice away between reads, so that a holder that was
// preempted gets a core back.
class TSpinBackoff {
 public:
  void Pause() noexcept;

 private:
  uint32_t m_nRound = 0;
};

// The program's one global spin lock: a 16-bit word, 0 while free and 1 while
// held. The special-heuristics relaxation holds it while it reads or updates
// the per-thread time stamps of a problem. A thread takes it by one
// compare-exchange from free to held and, while it is held, waits on reads
// alone: an attempt fails only because another thread took the word, so some
// contender always gets it, however many contend.
extern std::atomic<int16_t> g_nGlobalSpinCounter;

class TGlobalSpinLockGuard {
 public:
  TGlobalSpinLockGuard() = default;
  ~TGlobalSpinLockGuard() {
    if (m_pCounter) m_pCounter->store(0, std::memory_order_release);
  }
  TGlobalSpinLockGuard(const TGlobalSpinLockGuard&) = delete;
  TGlobalSpinLockGuard& operator=(const TGlobalSpinLockGuard&) = delete;

 private:
  friend void AcquireGlobalSpinLock(TGlobalSpinLockGuard& guard);
  std::atomic<int16_t>* m_pCounter = nullptr;
};

// Takes the global spin lock into the guard, waiting with TSpinBackoff while
// another thread holds it; the guard releases it.
void AcquireGlobalSpinLock(TGlobalSpinLockGuard& guard);

// Small scoped helpers of the register locks.

// Holds a TSpinFlag; Release gives it back early, once.
class TSpinFlagGuard {
 public:
  explicit TSpinFlagGuard(TSpinFlag& flag) : m_Flag(flag) { m_Flag.Lock(); }
  ~TSpinFlagGuard() { Release(); }
  TSpinFlagGuard(const TSpinFlagGuard&) = delete;
  TSpinFlagGuard& operator=(const TSpinFlagGuard&) = delete;

  void Release() {
    if (m_bReleased) return;
    m_Flag.Unlock();
    m_bReleased = true;
  }

 private:
  TSpinFlag& m_Flag;
  bool m_bReleased = false;
};

// Stores a value into a byte for the length of a scope and puts the old
// value back when the scope ends.
class TScopedByteSetter {
 public:
  TScopedByteSetter(uint8_t& byte, uint8_t value) : m_Byte(byte), m_nSaved(byte) { m_Byte = value; }
  ~TScopedByteSetter() { m_Byte = m_nSaved; }
  TScopedByteSetter(const TScopedByteSetter&) = delete;
  TScopedByteSetter& operator=(const TScopedByteSetter&) = delete;

 private:
  uint8_t& m_Byte;
  uint8_t m_nSaved;
};

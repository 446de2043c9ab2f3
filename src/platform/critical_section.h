#pragma once
// Critical sections. A critical section of the engine is a mutex; the spin
// count its creator passes is accepted for readability at the call site and
// ignored, since the standard mutexes already spin briefly before they sleep.
//
// TCriticalSection may not be entered twice by one thread. Code that re-enters
// a section through nested calls (the scheduler does) uses
// TRecursiveCriticalSection. Both are Lockable, so std::lock_guard,
// std::unique_lock and std::scoped_lock work with them; TryEnter is the
// non-blocking attempt.

#include <cstdint>
#include <mutex>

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

#pragma once
// Engine threads: a stack of a chosen size (deep searches need far more than
// the default), a priority, a start that may be held back until Resume, and an
// end that can be waited for with a time-out like any event.
//
// Start reports a refused thread with a null result and never retries: each
// caller decides whether to try again, to wait or to give up.
//
// Destroying a TThread joins the thread unless it was detached, so a record
// that the thread uses may be freed right after. A thread still held back
// when its TThread is destroyed ends without running its body.
// An exception escaping the body ends the program through std::terminate,
// which the crash handler reports.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/sync.h"

struct TThreadState;

// Thread priorities in the scale the engine uses (the problem's thread
// priority is one of these); they map onto the nice value of the thread.
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// The nice value around which the engine's thread priorities are placed:
// the process's, read at the first use; the window's priority class moves it.
void SetProcessNiceBase(int nice);

class TThread {
 public:
  enum class TStart { Running, Suspended };

  // stackBytes 0 takes the system's default stack.
  static std::unique_ptr<TThread> Start(std::function<void()> body, size_t stackBytes = 0,
                                        TStart start = TStart::Running);
  ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Lets a thread started suspended run its body.
  void Resume();
  // Best effort: false when the system refused it (raising the priority above
  // the process's usually needs privileges). A thread that has not reached
  // its first instruction yet takes the priority when it does.
  bool SetPriority(int priority);
  // The system's id of the thread (never 0).
  uint32_t GetId() const;

  bool HasEnded() const;
  // True when the body has returned within the time-out.
  bool Wait(uint32_t timeoutMs);
  // Set once the body has returned; for WaitForAnyEvent and WaitForAllEvents.
  TEvent& EndedEvent();
  void Join();
  // The thread runs on by itself; this object then only observes its end.
  void Detach();

 private:
  explicit TThread(std::shared_ptr<TThreadState> state);

  std::shared_ptr<TThreadState> m_pState;
  bool m_bJoinable = true;
};

// The system's id of the calling thread (never 0).
uint32_t CurrentThreadId();
void SleepMs(uint32_t milliseconds);
// Gives the rest of the time slice to another thread.
void YieldThread();

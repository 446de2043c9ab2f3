#pragma once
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

#include <cstdint>
#include <span>
#include <vector>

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

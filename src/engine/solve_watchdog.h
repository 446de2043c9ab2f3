#pragma once
// The watchdog of a solving run: a thread beside the search that enforces
// the solving time limit (stopping the run like a user stop) and, in console
// mode, prints a progress line with the seconds elapsed on standard error.
// It lives from the start of a search to its end; Stop (or the destructor)
// wakes it at once and waits for it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/thread.h"

class TClock;
class TProblem;

class TSolveWatchdog {
 public:
  // progress: where the console line goes, null for none. period: how long
  // the watchdog sleeps between two looks at the clock.
  // Throws ChessException when no thread can be started.
  TSolveWatchdog(TProblem& problem, std::atomic<uint8_t>& timeLimitHit, const TClock& clock, std::FILE* progress,
                 std::chrono::milliseconds period = std::chrono::seconds(1));
  ~TSolveWatchdog();
  TSolveWatchdog(const TSolveWatchdog&) = delete;
  TSolveWatchdog& operator=(const TSolveWatchdog&) = delete;

  void Stop();

 private:
  void ConsoleProgressCallback();
  bool IsTimeLimitExceeded() const;
  bool MayStopForTimeLimit() const;

  TProblem& m_Problem;
  std::atomic<uint8_t>& m_bTimeLimitHit;
  const TClock& m_Clock;
  std::FILE* m_pProgress;
  const std::chrono::milliseconds m_Period;
  const uint64_t m_nStartMs;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  bool m_bFinished = false;  // under m_Mutex
  std::unique_ptr<TThread> m_pThread;
};

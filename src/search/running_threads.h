#pragma once
// Counts of the running search threads of the process: every pass thread,
// one-thread solving driver and multithreading-level worker (a worker that
// waits for its own level takes itself out), and the same without the level
// workers; the extra level splits of brute-force runs and the reservations
// taken while one is decided; and the worker count of a level in the mate
// search from the shown position.

#include <atomic>
#include <cstdint>

extern std::atomic<int64_t> g_nMainThreadsRunning;
extern std::atomic<int64_t> g_nMainThreadsRunningExclMTLThreads;
extern std::atomic<int64_t> g_nAdditionalThreadsSpawned;
extern std::atomic<int64_t> g_nAdditionalThreadsReserved;

// Threads per multithreading level: the physical core count until the
// program's start-up or the user sets it. The level spawners read it only
// while the problem runs the mate search from the shown position.
extern std::atomic<uint64_t> g_nThreadsPerLevel;

// Adds one to a counter for the life of a scope, also when the scope is
// left by an exception.
class TThreadCountGuard {
 public:
  explicit TThreadCountGuard(std::atomic<int64_t>& counter) : m_Counter(counter) { m_Counter.fetch_add(1); }
  ~TThreadCountGuard() { m_Counter.fetch_sub(1); }
  TThreadCountGuard(const TThreadCountGuard&) = delete;
  TThreadCountGuard& operator=(const TThreadCountGuard&) = delete;

 private:
  std::atomic<int64_t>& m_Counter;
};

// Takes one off a counter for the life of a scope (a thread that waits for
// its level is not running).
class TThreadCountPause {
 public:
  explicit TThreadCountPause(std::atomic<int64_t>& counter) : m_Counter(counter) { m_Counter.fetch_sub(1); }
  ~TThreadCountPause() { m_Counter.fetch_add(1); }
  TThreadCountPause(const TThreadCountPause&) = delete;
  TThreadCountPause& operator=(const TThreadCountPause&) = delete;

 private:
  std::atomic<int64_t>& m_Counter;
};

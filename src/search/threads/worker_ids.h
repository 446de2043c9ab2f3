#pragma once
// Who the search threads are and how many run: the worker ids of the pass
// threads and the multithreading levels, the pool of ids for the levels
// outside the fixed ranges, the counts of running search threads, and the
// stack size a search thread gets.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/sync.h"

class TProblem;

// Worker ids of the search threads.
//
// Pass threads are 0 .. n - 1 (n = m_nRootWorkers). A level spawned below
// them numbers its workers in a tree: with radix h, the first level starts at
// n, a worker w of the previous level owns the h ids from
// l + (w - m) * h, and level k starts at n * (h + 1)^(k - 1), so the ranges of
// different levels and of different parents never overlap as long as every
// level uses one radix at least as large as its worker count.
//
// Ids are 16-bit and -1 means "all threads" to the problem's solving state,
// so a level whose range would leave 0 .. 32767 gets no ids at all: its
// spawner then searches the moves itself instead of wrapping onto -1 or onto
// the ids of live workers.

constexpr int32_t WORKER_IDS_EXHAUSTED = std::numeric_limits<int32_t>::max();

// Whether the count ids from first are all valid live worker ids.
constexpr bool IsWorkerIdRangeUsable(int32_t first, int32_t count) {
  return first >= 0 && count >= 0 && int64_t(first) + count - 1 <= std::numeric_limits<int16_t>::max();
}

// The thread count of the run before the last change of the thread count,
// or 0 when the problem runs one thread per level or has no multithreaded
// root.
uint32_t PreviousRunThreads(const TProblem& problem);

// TWorkerIdPool: worker ids handed out one at a time to the workers of
// levels that cannot use the fixed id ranges (the extra splits of a
// brute-force run). Ids start at one and a half times the logical processor
// count, and never below the end of the ranges of the pass threads and the
// multithreading levels, which a deep run can carry past that count; the
// smallest free id is taken, and a released id is free again.
class TWorkerIdPool {
 public:
  // The first id of the pool for a machine with that many logical processors.
  static int16_t FirstId(uint64_t logicalProcessors);

  // The smallest id at or above FirstId and levelIdsEnd not in use, now in
  // use; WORKER_IDS_EXHAUSTED when no 16-bit id is left.
  int32_t Allocate(uint64_t logicalProcessors, int32_t levelIdsEnd = 0);
  // Frees an id; an id not in use is ignored.
  void Release(int16_t id);
  // Frees every id (a new run).
  void Clear();

 private:
  std::set<int16_t> m_setInUse;
  TSpinFlag m_Lock;
};

// Counts of the running search threads of the process: every pass thread,
// one-thread solving driver and multithreading-level worker (a worker that
// waits for its own level takes itself out), and the same without the level
// workers; the extra level splits of brute-force runs and the reservations
// taken while one is decided; and the worker count of a level in the mate
// search from the shown position.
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

// Stack size of a thread that searches: 2048 bytes per ply of the deepest
// search it may run, at least 1 MiB.
constexpr size_t SEARCH_THREAD_MIN_STACK_BYTES = 0x100000;
constexpr size_t SEARCH_STACK_BYTES_PER_PLY = 2048;

constexpr size_t SearchThreadStackBytes(uint32_t plies) {
  return std::max(SEARCH_THREAD_MIN_STACK_BYTES, size_t{plies} * SEARCH_STACK_BYTES_PER_PLY);
}

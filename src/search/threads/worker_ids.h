#pragma once
// Who the search threads are and how many run: the worker ids of the pass
// threads and the multithreading levels (the problem's pool numbers the
// levels outside the fixed ranges), the counts of running search threads, and
// the stack size a search thread gets.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "problems/solving/worker_id_pool.h"

class TProblem;

constexpr int BRUTE_FORCE_LEVEL_RADIX = 2;

// Worker ids of the search threads.
//
// Pass threads are 0 .. n - 1 (n = m_nRootWorkers). A level spawned below
// them numbers its workers in a tree: with radix h, the first level starts at
// n, a worker w of the previous level owns the h ids from
// l + (w - m) * h, and level k starts at n * (h + 1)^(k - 1), so the ranges of
// different levels and of different parents never overlap as long as every
// level uses one radix at least as large as its worker count.
//
// A brute-force run numbers every level with the radix
// BRUTE_FORCE_LEVEL_RADIX, so none of its levels may start more workers.
//
// Ids are 16-bit and -1 means "all threads" to the problem's solving state,
// so a level whose range would leave 0 .. 32767 gets no ids at all: its
// spawner then searches the moves itself instead of wrapping onto -1 or onto
// the ids of live workers.

// The thread count of the run before the last change of the thread count,
// or 0 when the problem runs one thread per level or has no multithreaded
// root.
uint32_t PreviousRunThreads(const TProblem& problem);

// The first worker id of the deepest multithreading level of a run whose
// pass threads are rootWorkers (0 with one level, where the pass threads
// are the deepest): the progress panel numbers that level's threads from it.
int32_t DeepestLevelFirstWorkerId(const TProblem& problem, int rootWorkers);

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

// Stack size of a thread that searches: room for the deepest line a search
// of that many plies can reach, SearchStackBytesPerPly (8 KiB) a ply, at
// least 1 MiB.
//
// Every nested search has no more plies left than the node it starts in, so
// a line holds at most one node a ply and, beside the nodes, at most a probe
// every two plies (with what started it: the sea snake's candidate
// generation, an endgame pattern's test), where probes nest in the nodes of
// probes. The deepest line measured, #300 followed down to three plies left
// with three probes nested at its end, took 1.5 KB a ply in the optimised
// build, as much unoptimised and 2 KB profile-guided; a probe under the sea
// snake's candidate generation adds up to 11 KB every two plies. Under the
// address sanitizer the thread layer takes four times the size.
constexpr size_t SEARCH_THREAD_MIN_STACK_BYTES = 0x100000;

size_t SearchThreadStackBytes(uint32_t plies);

#pragma once
// Counts of the running search threads of the process: every pass thread,
// one-thread solving driver and multithreading-level worker (a worker that
// waits for its own level takes itself out), and the same without the level
// workers.

#include <atomic>
#include <cstdint>

extern std::atomic<int64_t> g_nMainThreadsRunning;
extern std::atomic<int64_t> g_nMainThreadsRunningExclMTLThreads;

/*
 * Defines the process's shared thread counters, zero at start, and sizes a level from the
 * processor count.
 */
#include "search/running_threads.h"

#include "platform/system_info.h"

std::atomic<int64_t> g_nMainThreadsRunning{0};
std::atomic<int64_t> g_nMainThreadsRunningExclMTLThreads{0};
std::atomic<int64_t> g_nAdditionalThreadsSpawned{0};
std::atomic<int64_t> g_nAdditionalThreadsReserved{0};
std::atomic<uint64_t> g_nThreadsPerLevel{GetProcessorCount(false, true)};

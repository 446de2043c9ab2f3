#include "search/running_threads.h"

std::atomic<int64_t> g_nMainThreadsRunning{0};
std::atomic<int64_t> g_nMainThreadsRunningExclMTLThreads{0};

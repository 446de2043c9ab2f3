#pragma once
// Counters of the online tablebase queries that StartOnlineTablebaseQueryThread
// starts.

#include <atomic>
#include <cstdint>

extern std::atomic<uint64_t> g_nLichessQueriesInFlight;
extern std::atomic<uint64_t> g_nLichessQueriesTimedOut;

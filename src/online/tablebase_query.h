#pragma once
// The gate through which the search and the root-query thread ask the online
// tablebase (TChessboard::QueryLichessForPosition and
// StartOnlineTablebaseQueryThread): a query is allowed when the setting
// LichessLevels or the problem's own level asks for it and the position has
// at most seven men, the run's query budget is not spent and the run was not
// stopped; it waits a bounded time for a query already in flight (no longer
// than the run goes on), then asks through QueryLichessIntoCache, whose
// answer lands in the cache.
//
// The root position's query runs on a thread of its own, which the program
// joins at its end (EndOnlineTablebaseQueries) after abandoning the
// transfer, so that no transfer outlives the program's own end.
//
// The process means to keep one query in flight at a time. The wait and the
// count are separate steps, so two threads that see no query at the same
// moment both go on: the bound is loose, and every query still gives its
// count back when it ends.

#include <atomic>
#include <cstdint>

// Queries in flight, and queries given up because another stayed in flight
// for 1.5 s.
extern std::atomic<uint64_t> g_nLichessQueriesInFlight;
extern std::atomic<uint64_t> g_nLichessQueriesTimedOut;

// The program ends: transfers under way are abandoned and the root-query
// threads joined. No query is made afterwards.
void EndOnlineTablebaseQueries();

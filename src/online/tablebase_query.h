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
// The root position's query runs on a thread of its own, which the run that
// asked for it joins when it ends (JoinOnlineTablebaseQueryThread), and the
// program at its end (EndOnlineTablebaseQueries) after abandoning the
// transfer, so that no transfer outlives the program's own end.
//
// The process means to keep one query in flight at a time. The wait and the
// count are separate steps, so two threads that see no query at the same
// moment both go on: the bound is loose, and every query still gives its
// count back when it ends.

#include <atomic>
#include <cstdint>

#include "online/tablebase_answer.h"

class TChessboard;
class TClock;

// Queries in flight, and queries given up because another stayed in flight
// for 1.5 s.
extern std::atomic<uint64_t> g_nLichessQueriesInFlight;
extern std::atomic<uint64_t> g_nLichessQueriesTimedOut;

// TChessboard::StartOnlineTablebaseQueryThread, which also gives the started
// thread's ticket for JoinOnlineTablebaseQueryThread.
uint8_t StartOnlineTablebaseQueryThread(const TChessboard& position, TTablebaseAnswerCallback callback,
                                        const TClock& clock, uint64_t& ticket);

// Joins the query thread StartOnlineTablebaseQueryThread gave this ticket
// for (nothing when it is joined already). bAbandon: the thread's transfer,
// still under way, is abandoned first (no other), so that the join waits for
// no server.
void JoinOnlineTablebaseQueryThread(uint64_t ticket, bool bAbandon);

// The program ends: transfers under way are abandoned and the root-query
// threads joined. No query is made afterwards.
void EndOnlineTablebaseQueries();

#pragma once
// The online endgame tablebase: a query of one position runs in a thread of
// its own and answers through a callback, from the process-wide cache of
// answers or from the tablebase itself; the process keeps one query in
// flight at a time and counts the queries in flight and timed out.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "board/chessboard.h"
#include "online/tablebase_answer.h"

// The detached query thread that StartOnlineTablebaseQueryThread starts:
// answers the callback from the cache or from the online tablebase, then
// releases its slot of g_nLichessQueriesInFlight. The position is the
// thread's own copy.
void QueryLichessIntoCache(TTablebaseAnswerCallback callback, const TChessboard* root, TChessboard position,
                           std::string fen);

// The cache of online tablebase answers: one process-wide map, filled from
// the problem's cache file and by the queries, emptied after console runs.

// Reads the cache file of the position into the cache; bWarnDuplicates
// reports positions the file holds twice.
void LoadLichessCacheFile(bool bWithWindow, const TChessboard& position, bool bWarnDuplicates);
void ClearLichessCache();
// The cached answer of the position (the tablebase's text), or none.
std::optional<std::string> FindInLichessCache(const TChessboard& position);

// Counters of the online tablebase queries that StartOnlineTablebaseQueryThread
// starts.
extern std::atomic<uint64_t> g_nLichessQueriesInFlight;
extern std::atomic<uint64_t> g_nLichessQueriesTimedOut;

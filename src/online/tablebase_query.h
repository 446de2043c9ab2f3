#pragma once
// The online endgame tablebase: a query of one position runs in a thread of
// its own and answers through a callback; the process keeps one query in
// flight at a time.

#include <string>

#include "board/chessboard.h"
#include "online/tablebase_answer.h"

// Runs in its own detached thread: answers the callback from the cache or
// from the online tablebase, then releases its slot of
// g_nLichessQueriesInFlight. The position is the thread's own copy.
void QueryLichessIntoCache(TTablebaseAnswerCallback callback, const TChessboard* root, TChessboard position,
                           std::string fen);

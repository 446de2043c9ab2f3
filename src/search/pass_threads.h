#pragma once
// The thread part of a pass run: the pass threads started over a prepared
// root, the wait for them (progress line, time limit, the end of the run
// once every first move is decided), and the key moves they found.

#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "search/pass_worker.h"

class TMultithreadedRootChessboard;
class TMoveList;

struct TPassThreadSettings {
  int m_nThreads;               // 1 to MAX_PASS_THREADS
  const TClock* m_pClock;
  uint64_t m_nStartMs;          // the start of the run, for its time limit
  TFirstMoveSearch m_pfnSearch;  // null: the black-to-move node
  bool m_bOwnSearchLogs;        // every thread opens its own search log
  bool m_bProgressEverySecond;  // the progress line also without a time limit
};

// Runs the pass threads over the root's first moves (the list the root's
// search data publishes), each thread starting with a copy of the root as
// it stands. Keys found go to keyMoves: in solution mode the first key of
// the first thread (in thread order) that found one, in the all-solutions
// modes every key of every thread. 1 when a key was found, else 0.
// Throws ChessException when no thread can be started, and rethrows the
// error of a pass thread that failed, once every thread has ended.
int8_t RunPassThreads(TMultithreadedRootChessboard& root, TMove* moves, uint8_t count, TMoveList& keyMoves,
                      std::atomic<uint8_t>* pbTimedOut, const TPassThreadSettings& settings);

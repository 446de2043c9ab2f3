#pragma once
// The pass driver of a problem solved with several threads. It prepares the
// root once for all threads (temporary register, White's first moves and
// their order), may ask its caller for another thread count, settles the
// first moves that known results decide at once, then starts one pass
// thread per configured thread (at most 64), waits for them and collects the
// key moves they found.
//
// Results: 1 a key move was found (keyMoves holds it, or every key found in
// the all-solutions modes); 0 none, no first move left, or the problem was
// already being stopped; -n a request for n threads, before anything was
// searched (only with bMayNegotiateThreads). *pbTimedOut becomes 1 when the
// run's time limit ended it. An error in a pass thread stops the run and is
// thrown again here once every thread has ended.

#include <atomic>
#include <cstdint>

#include "platform/clock.h"
#include "search/pass_worker.h"

class TMultithreadedRootChessboard;
class TMoveList;

// How a run measures time and searches its first moves; tests script both.
struct TPassDriverOptions {
  const TClock* m_pClock = &SystemClock();
  TFirstMoveSearch m_pfnSearch = nullptr;  // null: the black-to-move node
};

// bWithWindow 0 prints the console progress line every second while no
// solving watchdog prints it; 1 prints it only while a time limit is set.
template <int bLogMoves, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut);

template <int bLogMoves, int bWithWindow>
int8_t RunPassDriver(TMultithreadedRootChessboard& root, uint16_t plies, TMoveList& keyMoves,
                     bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut, const TPassDriverOptions& options);

// Threads of a pass run at most.
constexpr int MAX_PASS_THREADS = 64;

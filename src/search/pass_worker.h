#pragma once
// The pass threads of a problem solved with several threads. Each runs on
// its own copy of the root position with a clone of the root's search data,
// takes first moves from the shared list of the TMultithreadedRootChessboard
// by the taking rule, relaxes its own special heuristics pass by pass as it
// catches up with the passes the moves have had, searches each move and
// records its outcome in the shared list.
//
// A pass thread never lets an exception out: an error of its search is kept
// in the record (never counted as "no mate"), the move it held goes back to
// undecided, and the problem is stopped for every thread so that the driver
// ends the run and reports the error.

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

#include "board/chessboard.h"
#include "platform/thread.h"
#include "registers/move_list.h"

class TMultithreadedRootChessboard;

// The search of a first move on the position after it (Black to move), as
// the black-to-move node answers: 1 mate, 0 no mate, negative undecided.
// Null: the black-to-move node itself. Tests put scripted searches here.
using TFirstMoveSearch = int8_t (*)(TChessboard& afterMove);

// Results of a pass thread.
constexpr int32_t PASS_WORKER_RUNNING = 0;
constexpr int32_t PASS_WORKER_FOUND_KEY = 1;
constexpr int32_t PASS_WORKER_NO_KEY = 2;

class TPassWorker {
 public:
  std::unique_ptr<TChessboard> m_pBoard;  // owns its clone of the root's search data
  TMultithreadedRootChessboard* m_pRoot;
  uint64_t m_nIndex;  // also the thread's worker id
  std::atomic<int32_t> m_nResult{PASS_WORKER_RUNNING};
  TMoveList m_KeyMoves;        // in the order found; read by the driver after the thread ended
  std::exception_ptr m_Failure;  // the error that ended the thread, if any
  TFirstMoveSearch m_pfnSearch = nullptr;
  std::unique_ptr<TThread> m_pThread;

  // A copy of the root's position part with a clone of its search data,
  // numbered index among threads pass threads.
  TPassWorker(TMultithreadedRootChessboard& root, uint64_t index, int threads);
  // Joins the thread, if any, before the board goes.
  ~TPassWorker();
  TPassWorker(const TPassWorker&) = delete;
  TPassWorker& operator=(const TPassWorker&) = delete;
};

// The body of a pass thread.
void PassWorkerThreadProc(TPassWorker& worker);

// The pass worker: true when it found a key move.
template <int bLogMoves>
bool RunPassWorker(TPassWorker& worker);

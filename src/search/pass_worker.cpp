/*
 * Gives a pass thread its own board and cloned search data, then runs its search, turning an
 * exception into a stored failure and a stop of the problem.
 */
#include "search/pass_worker.h"

#include "app/settings.h"
#include "problems/problem.h"
#include "search/multithreaded_root.h"
#include "search/search_data.h"

TPassWorker::TPassWorker(TMultithreadedRootChessboard& root, uint64_t index, int threads)
    : m_pBoard(std::make_unique<TChessboard>()), m_pRoot(&root), m_nIndex(index) {
  *m_pBoard = root;
  m_pBoard->m_pSearchData = TSearchData::Clone(*root.m_pSearchData, m_pBoard.get());
  TSearchData& data = *m_pBoard->m_pSearchData;
  data.m_shWorkerId = int16_t(index);
  data.m_nRootWorkers = uint8_t(threads);
}

TPassWorker::~TPassWorker() {
  // Reset here rather than left to member destruction, because the running thread still uses the
  // search data deleted next.
  m_pThread.reset();
  m_pBoard->DeleteSearchData();
}

void PassWorkerThreadProc(TPassWorker& worker) {
  TChessboard& board = *worker.m_pBoard;
  TProblem& problem = *board.m_pProblem;
  try {
    if (g_bLogMoves.load(std::memory_order_relaxed))
      RunPassWorker<1>(worker);
    else
      RunPassWorker<0>(worker);
  } catch (...) {
    // No key or refutation comes from a search that failed: the run ends
    // and reports the error.
    worker.m_Failure = std::current_exception();
    problem.StopAllSolving();
  }
  // Reached after a failure too, since the handler swallows the exception, so a failed thread
  // still counts as finished.
  board.m_pSearchData->ClearPlyLists();
  problem.IncrementFinishedPassWorkers();
  board.GiveBackWonStop();
  YieldThread();
}

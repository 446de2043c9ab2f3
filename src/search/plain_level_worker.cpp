/*
 * Picks the white node instance from the record's run-time log setting and runs it on the worker's
 * ply slot; a nonzero kind throws first.
 */
#include "search/plain_level_worker.h"

#include <stdexcept>

#include "search/level_worker.h"

int8_t RunPlainLevelWorkerSearch(TPlainLevelWorker& worker) {
  TChessboard& slot = *worker.m_pPlySlot;
  if (worker.nBlackNodeKind != 0)
    throw std::runtime_error("Error: no implementation in FindMateMultithreadingLevelThreadProc for nBlackNodeKind");
  return worker.bLogMoves ? slot.FindMate<0, 1, 1>(true) : slot.FindMate<0, 0, 1>(true);
}

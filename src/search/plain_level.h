#pragma once
// The plain multithreading level of the white-to-move node: its workers run
// the white node on their copies, taking the moves from the shared list.
//
// Included only by the instance files in search/instances/.

#include "search/level_spawner.h"
#include "search/plain_level_worker.h"

template <int nBlackNodeKind, int bLogMoves>
int8_t RunPlainLevel(TChessboard& node, uint8_t count, const TMove* moves, bool bUseWorkerIdPool,
                     const TLevelHooks<TPlainLevelWorker>& hooks) {
  return RunLevel<TPlainLevelWorker>(node, count, moves, bUseWorkerIdPool, hooks, [](TPlainLevelWorker& worker) {
    worker.bLogMoves = bLogMoves;
    worker.nBlackNodeKind = nBlackNodeKind;
  });
}

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::RunFindMateMultithreadingLevel(uint8_t count, const TMove* moves, bool, bool bUseWorkerIdPool) {
  const TLevelHooks<TPlainLevelWorker> hooks{RunPlainLevelWorkerSearch};
  return RunPlainLevel<nBlackNodeKind, bLogMoves>(*this, count, moves, bUseWorkerIdPool, hooks);
}

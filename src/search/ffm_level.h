#pragma once
// The multithreading level of the forced-mate search: its workers run the
// forced-mate search with the spawning node's six template arguments.
//
// Included only by the instance files in search/instances/.

#include "search/forced_mate_availability.h"
#include "search/forced_mate_dispatch.h"
#include "search/level_spawner.h"

template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int bProbeTempReg, int bCapDepthAfterQueenMove,
          int shLookForQuickerMateDepth>
int8_t RunForcedMateLevel(TChessboard& node, uint8_t count, const TMove* moves,
                          const TLevelHooks<TLevelWorker>& hooks) {
  return RunLevel<TLevelWorker>(node, count, moves, false, hooks, [](TLevelWorker& worker) {
    worker.FFMLevel = FFMLevel;
    worker.VerifyHeuristics = VerifyHeuristics;
    worker.bLogMoves = bLogMoves;
    worker.bProbeTempReg = bProbeTempReg;
    worker.bCapDepthAfterQueenMove = bCapDepthAfterQueenMove;
    worker.m_shLookForQuickerMateDepth = shLookForQuickerMateDepth;
  });
}

// A depth that no dispatcher serves (the variant-B members) would give a
// level of workers that search nothing: the level is refused and the node
// searches its moves itself.
template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int bProbeTempReg, int bCapDepthAfterQueenMove,
          int shLookForQuickerMateDepth>
int8_t TChessboard::RunFindMateMultithreadingLevelFFM(uint8_t count, const TMove* moves, int16_t) {
  if constexpr (!IsServedForcedMateDepth(shLookForQuickerMateDepth)) {
    return LEVEL_NOT_SET_UP;
  } else {
    if (!IsForcedMateSearchAvailable()) return LEVEL_NOT_SET_UP;
    const TLevelHooks<TLevelWorker> hooks{RouteForcedMateWorker};
    return RunForcedMateLevel<FFMLevel, VerifyHeuristics, bLogMoves, bProbeTempReg, bCapDepthAfterQueenMove,
                              shLookForQuickerMateDepth>(*this, count, moves, hooks);
  }
}

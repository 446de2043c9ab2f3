#pragma once
// The routing of a forced-mate level worker to the cell its record names: a
// cascade of templates by level, mode, log switch, probe switch, queen-move
// cap and depth form, with no case per cell. It is written over a runner, a
// class whose static member template
//
//   template <TForcedMateCell Cell>
//   static int8_t Run(TLevelWorker& worker);
//
// is handed the cell the record reached. The live runner
// (forced_mate.cpp) runs that cell's search on the worker's ply slot, and
// RouteForcedMateWorker is the cascade over it; another runner sees which
// cell a record reaches without compiling any search.
//
// A flag byte other than 0 selects as 1. A record that names no cell throws
// std::runtime_error "Error: no implementation in
// FindMateMultithreadingLevelThreadProcFFM for " and the field that decided
// (the level's text is "bAllowExceptions"), and runs nothing.

#include "search/forced_mate/forced_mate.h"

namespace forced_mate {

[[noreturn]] void ThrowNoImplementation(const char* argument);

template <class TRunner, int L, int V, int G, int P, int C>
int8_t DispatchByDepth(TLevelWorker& worker) {
  switch (worker.m_shLookForQuickerMateDepth) {
    case FFM_DEPTH_BY_POSITION:
      return TRunner::template Run<TForcedMateCell{L, V, G, P, C, FFM_DEPTH_BY_POSITION}>(worker);
    case FFM_DEPTH_DEEP_LEVELS:
      return TRunner::template Run<TForcedMateCell{L, V, G, P, C, FFM_DEPTH_DEEP_LEVELS}>(worker);
    case FFM_DEPTH_QUICKER_MATE:
      return TRunner::template Run<TForcedMateCell{L, V, G, P, C, FFM_DEPTH_QUICKER_MATE}>(worker);
    case FFM_DEPTH_FALLBACK_DEEP_LEVELS:
      if constexpr (IsServedForcedMateLevel(L, G, P, C, FFM_DEPTH_FALLBACK_DEEP_LEVELS))
        return TRunner::template Run<TForcedMateCell{L, V, G, P, C, FFM_DEPTH_FALLBACK_DEEP_LEVELS}>(worker);
      ThrowNoImplementation("m_shLookForQuickerMateDepth");
    case FFM_DEPTH_FALLBACK_QUICKER_MATE:
      if constexpr (IsServedForcedMateLevel(L, G, P, C, FFM_DEPTH_FALLBACK_QUICKER_MATE))
        return TRunner::template Run<TForcedMateCell{L, V, G, P, C, FFM_DEPTH_FALLBACK_QUICKER_MATE}>(worker);
      ThrowNoImplementation("m_shLookForQuickerMateDepth");
    default:
      ThrowNoImplementation("m_shLookForQuickerMateDepth");
  }
}

template <class TRunner, int L, int V, int G>
int8_t DispatchByProbeAndCap(TLevelWorker& worker) {
  if (worker.bProbeTempReg)
    return worker.bCapDepthAfterQueenMove ? DispatchByDepth<TRunner, L, V, G, 1, 1>(worker)
                                          : DispatchByDepth<TRunner, L, V, G, 1, 0>(worker);
  return worker.bCapDepthAfterQueenMove ? DispatchByDepth<TRunner, L, V, G, 0, 1>(worker)
                                        : DispatchByDepth<TRunner, L, V, G, 0, 0>(worker);
}

template <class TRunner, int L, int V>
int8_t DispatchByLog(TLevelWorker& worker) {
  return worker.bLogMoves ? DispatchByProbeAndCap<TRunner, L, V, 1>(worker)
                          : DispatchByProbeAndCap<TRunner, L, V, 0>(worker);
}

template <class TRunner, int L>
int8_t DispatchByVerify(TLevelWorker& worker) {
  switch (worker.VerifyHeuristics) {
    case VERIFY_HEURISTICS_PARTIALLY:
      return DispatchByLog<TRunner, L, VERIFY_HEURISTICS_PARTIALLY>(worker);
    case VERIFY_HEURISTICS_NO:
      return DispatchByLog<TRunner, L, VERIFY_HEURISTICS_NO>(worker);
    case VERIFY_HEURISTICS_YES:
      return DispatchByLog<TRunner, L, VERIFY_HEURISTICS_YES>(worker);
    default:
      ThrowNoImplementation("VerifyHeuristics");
  }
}

template <class TRunner>
int8_t DispatchByLevel(TLevelWorker& worker) {
  switch (worker.FFMLevel) {
    case 0: return DispatchByVerify<TRunner, 0>(worker);
    case 1: return DispatchByVerify<TRunner, 1>(worker);
    case 2: return DispatchByVerify<TRunner, 2>(worker);
    case 3: return DispatchByVerify<TRunner, 3>(worker);
    case 4: return DispatchByVerify<TRunner, 4>(worker);
    case 5: return DispatchByVerify<TRunner, 5>(worker);
    case 6: return DispatchByVerify<TRunner, 6>(worker);
    case 7: return DispatchByVerify<TRunner, 7>(worker);
    case 8: return DispatchByVerify<TRunner, 8>(worker);
    case 9: return DispatchByVerify<TRunner, 9>(worker);
    default: ThrowNoImplementation("bAllowExceptions");
  }
}

}  // namespace forced_mate

// The cell the worker's record names, handed to the runner.
template <class TRunner>
int8_t RouteForcedMateWorkerWith(TLevelWorker& worker) {
  return forced_mate::DispatchByLevel<TRunner>(worker);
}

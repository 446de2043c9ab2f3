// The forced-mate search as the threads run it: the node's one store into
// the register's own table, the routing of a forced-mate level worker to its
// search instance, the root search of a first move under SH_FINDFORCEDMATE,
// and the count of forcing first moves the pass driver weighs.

#include "search/forced_mate/forced_mate.h"

#include <cassert>
#include <stdexcept>

#include "board/record/search_data.h"
#include "search/threads/level_spawner.h"

// The node's store into the register's own table.

void StoreForcedMateVerdict(TChessboard& node, int8_t verdict, uint16_t plies, bool bAddProbeExtraMoves) {
  assert(IsMate(verdict) && "only a proved mate of the forced-mate search goes to the register's own table");
  if (!IsMate(verdict)) return;
  if (bAddProbeExtraMoves)
    node.StoreMateWithProbeExtraMoves(plies);
  else
    node.StoreInTempRegister(plies, true);
}

// The routing of a level worker.

namespace {

constexpr uint16_t NO_DEPTH_LIMIT = 0x7fff;

[[noreturn]] void ThrowNoImplementation(const char* argument) {
  throw std::runtime_error(std::string("Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for ") +
                           argument);
}

template <int L, int V, int G, int P, int C>
int8_t DispatchByDepth(TLevelWorker& worker) {
  TChessboard& slot = *worker.m_pPlySlot;
  switch (worker.m_shLookForQuickerMateDepth) {
    case FFM_DEPTH_BY_POSITION:
      return slot.FindForcedMate<L, V, G, P, C, FFM_DEPTH_BY_POSITION>(NO_DEPTH_LIMIT);
    case FFM_DEPTH_DEEP_LEVELS:
      return slot.FindForcedMate<L, V, G, P, C, FFM_DEPTH_DEEP_LEVELS>(NO_DEPTH_LIMIT);
    case FFM_DEPTH_QUICKER_MATE:
      return slot.FindForcedMate<L, V, G, P, C, FFM_DEPTH_QUICKER_MATE>(NO_DEPTH_LIMIT);
    case FFM_DEPTH_FALLBACK_DEEP_LEVELS:
      if constexpr (IsServedForcedMateLevel(L, G, P, C, FFM_DEPTH_FALLBACK_DEEP_LEVELS))
        return slot.FindForcedMate<L, V, G, P, C, FFM_DEPTH_FALLBACK_DEEP_LEVELS>(NO_DEPTH_LIMIT);
      ThrowNoImplementation("m_shLookForQuickerMateDepth");
    case FFM_DEPTH_FALLBACK_QUICKER_MATE:
      if constexpr (IsServedForcedMateLevel(L, G, P, C, FFM_DEPTH_FALLBACK_QUICKER_MATE))
        return slot.FindForcedMate<L, V, G, P, C, FFM_DEPTH_FALLBACK_QUICKER_MATE>(NO_DEPTH_LIMIT);
      ThrowNoImplementation("m_shLookForQuickerMateDepth");
    default:
      ThrowNoImplementation("m_shLookForQuickerMateDepth");
  }
}

template <int L, int V, int G>
int8_t DispatchFindForcedMate(TLevelWorker& worker) {
  if (worker.bProbeTempReg)
    return worker.bCapDepthAfterQueenMove ? DispatchByDepth<L, V, G, 1, 1>(worker)
                                          : DispatchByDepth<L, V, G, 1, 0>(worker);
  return worker.bCapDepthAfterQueenMove ? DispatchByDepth<L, V, G, 0, 1>(worker)
                                        : DispatchByDepth<L, V, G, 0, 0>(worker);
}

template <int L, int V>
int8_t RouteByLog(TLevelWorker& worker) {
  return worker.bLogMoves ? DispatchFindForcedMate<L, V, 1>(worker) : DispatchFindForcedMate<L, V, 0>(worker);
}

template <int L>
int8_t RouteByVerify(TLevelWorker& worker) {
  switch (worker.VerifyHeuristics) {
    case VERIFY_HEURISTICS_PARTIALLY:
      return RouteByLog<L, VERIFY_HEURISTICS_PARTIALLY>(worker);
    case VERIFY_HEURISTICS_NO:
      return RouteByLog<L, VERIFY_HEURISTICS_NO>(worker);
    case VERIFY_HEURISTICS_YES:
      return RouteByLog<L, VERIFY_HEURISTICS_YES>(worker);
    default:
      ThrowNoImplementation("VerifyHeuristics");
  }
}

}  // namespace

int8_t RouteForcedMateWorker(TLevelWorker& worker) {
  switch (worker.FFMLevel) {
    case 0: return RouteByVerify<0>(worker);
    case 1: return RouteByVerify<1>(worker);
    case 2: return RouteByVerify<2>(worker);
    case 3: return RouteByVerify<3>(worker);
    case 4: return RouteByVerify<4>(worker);
    case 5: return RouteByVerify<5>(worker);
    case 6: return RouteByVerify<6>(worker);
    case 7: return RouteByVerify<7>(worker);
    case 8: return RouteByVerify<8>(worker);
    case 9: return RouteByVerify<9>(worker);
    default: ThrowNoImplementation("bAllowExceptions");
  }
}

// The root search of a first move.

int8_t ForcedMateBlockOf(const TSearchData& data) {
  if (data.m_chVerifyHeuristics == VERIFY_HEURISTICS_YES || data.m_bFFMPreliminary || data.m_bFFMCycleTwice)
    return VERIFY_HEURISTICS_YES;
  return data.m_chVerifyHeuristics == VERIFY_HEURISTICS_NO ? VERIFY_HEURISTICS_NO : VERIFY_HEURISTICS_PARTIALLY;
}

std::atomic<TForcedMateRootObserver> ForcedMateRootObserver{nullptr};

template <int bLogMoves>
int8_t TChessboard::RunFindForcedMateRoot() {
  switch (ForcedMateBlockOf(*m_pSearchData)) {
    case VERIFY_HEURISTICS_YES: return DispatchFindForcedMateRoot<VERIFY_HEURISTICS_YES, bLogMoves>(*this);
    case VERIFY_HEURISTICS_NO: return DispatchFindForcedMateRoot<VERIFY_HEURISTICS_NO, bLogMoves>(*this);
    default: return DispatchFindForcedMateRoot<VERIFY_HEURISTICS_PARTIALLY, bLogMoves>(*this);
  }
}

template int8_t TChessboard::RunFindForcedMateRoot<0>();
template int8_t TChessboard::RunFindForcedMateRoot<1>();

// The forcing first moves.

uint8_t TChessboard::CountForcingRootMoves(uint8_t count, TMove* moves) {
  uint8_t forcing = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bCheck = child.m_BlackKingChecker != CHECKER_NONE;
    if (bCheck || child.DoesWhiteThreatenMateInOne2() || child.DoesWhiteThreatenMateAfterBlackPass()) ++forcing;
  }
  return forcing;
}

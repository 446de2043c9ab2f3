// The forced-mate search as the threads run it: the node's one store into
// the register's own table, the routing of a forced-mate level worker to its
// search instance, the root search of a first move under SH_FINDFORCEDMATE,
// and the count of forcing first moves the pass driver weighs.

#include "search/forced_mate/forced_mate.h"

#include <cassert>
#include <stdexcept>

#include "board/record/search_data.h"
#include "search/forced_mate/forced_mate_dispatch.h"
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

[[noreturn]] void forced_mate::ThrowNoImplementation(const char* argument) {
  throw std::runtime_error(std::string("Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for ") +
                           argument);
}

namespace {

constexpr uint16_t NO_DEPTH_LIMIT = 0x7fff;

// Runs the cell's search on the worker's ply slot, without a forced-mate depth limit.
struct TForcedMateSearchRunner {
  template <TForcedMateCell Cell>
  static int8_t Run(TLevelWorker& worker) {
    return worker.m_pPlySlot->FindForcedMate<Cell>(NO_DEPTH_LIMIT);
  }
};

}  // namespace

int8_t RouteForcedMateWorker(TLevelWorker& worker) {
  return RouteForcedMateWorkerWith<TForcedMateSearchRunner>(worker);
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

// The six root dispatchers and the table of root searches each reaches.

#include <cassert>
#include <utility>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/forced_mate.h"

namespace {

// Turns the run-time choice of depth into a template argument; the function argument is 0x7fff on
// both paths. With bUnbounded false, level 6 takes FFM_DEPTH_BY_POSITION and level 7 takes
// FFM_DEPTH_DEEP_LEVELS.
template <int V, int bLog, int L>
bool RunRootSearchOfLevel(TChessboard& position, bool bUnbounded) {
  constexpr int SHORT_DEPTH = L <= 6 ? FFM_DEPTH_BY_POSITION : FFM_DEPTH_DEEP_LEVELS;
  if (bUnbounded) return position.FindForcedMateRoot<L, V, bLog, FFM_DEPTH_QUICKER_MATE>(0x7fff);
  return position.FindForcedMateRoot<L, V, bLog, SHORT_DEPTH>(0x7fff);
}

template <int V, int bLog, size_t... Levels>
bool RunRootSearch(TChessboard& position, uint8_t level, bool bUnbounded, std::index_sequence<Levels...>) {
  using TRootSearch = bool (*)(TChessboard&, bool);
  // The pack expands in index order, so entry 3 is the search of level 3. The lookup has no range
  // check: the caller must pass a level below the length of the sequence.
  static constexpr TRootSearch searches[] = {&RunRootSearchOfLevel<V, bLog, int(Levels)>...};
  return searches[level](position, bUnbounded);
}

}  // namespace

// A quicker-mate depth of 0 or more, zero included, overrides the choice by level; only a negative
// one lets the level decide. A level above the maximum gives 0, which the dispatcher takes as no
// search.
int16_t ForcedMateRootDepth(uint8_t level, int16_t quickerMateDepth) {
  if (level > MAX_FORCED_MATE_LEVEL) return 0;
  if (quickerMateDepth >= 0) return FFM_DEPTH_QUICKER_MATE;
  return level <= 6 ? FFM_DEPTH_BY_POSITION : FFM_DEPTH_DEEP_LEVELS;
}

template <int VerifyHeuristics, int bLogMoves>
bool DispatchFindForcedMateRoot(TChessboard& position) {
  const uint8_t level = position.m_pSearchData->m_nFFMLevel;
  // No writer sets a level above 9: the settings, the selection and its
  // relaxation stay within it, and the heuristics dialog refuses more.
  assert(level <= MAX_FORCED_MATE_LEVEL && "a forced-mate level above 9 has no root search");
  // Where NDEBUG removes the assert, the zero returned for a level out of range still stops it
  // from indexing past the table.
  const int16_t depth = ForcedMateRootDepth(level, position.m_pProblem->m_shLookForQuickerMateDepth);
  if (depth == 0) return false;
  return RunRootSearch<VerifyHeuristics, bLogMoves>(position, level, depth == FFM_DEPTH_QUICKER_MATE,
                                                    std::make_index_sequence<MAX_FORCED_MATE_LEVEL + 1>());
}

template bool DispatchFindForcedMateRoot<VERIFY_HEURISTICS_YES, 0>(TChessboard&);
template bool DispatchFindForcedMateRoot<VERIFY_HEURISTICS_NO, 0>(TChessboard&);
template bool DispatchFindForcedMateRoot<VERIFY_HEURISTICS_PARTIALLY, 0>(TChessboard&);
template bool DispatchFindForcedMateRoot<VERIFY_HEURISTICS_YES, 1>(TChessboard&);
template bool DispatchFindForcedMateRoot<VERIFY_HEURISTICS_NO, 1>(TChessboard&);
template bool DispatchFindForcedMateRoot<VERIFY_HEURISTICS_PARTIALLY, 1>(TChessboard&);

#pragma once
// The forced-mate search as the threads run it: whether it can run, the
// routing of a forced-mate level worker to its search instance, the
// multithreading level of the forced-mate search, and the root dispatchers
// of the forced-mate passes.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>

#include "search/threads/level_spawner.h"

// Routing of a forced-mate level worker to the search instance with the
// arguments its record names: by FFMLevel (0 to 9), VerifyHeuristics (-1, 0,
// 1) and bLogMoves to one of 60 dispatchers, each of which picks the
// instance by bProbeTempReg, bCapDepthAfterQueenMove and the depth form, run
// on the worker's ply slot without a forced-mate depth limit. The level-2
// dispatchers without the log also serve the depths of the heuristics
// fallback at the root (probe flag set, no cap): the workers of its level
// run it again on the shared list. An argument outside these sets throws
// std::runtime_error, which the worker keeps as its failure.
constexpr bool IsServedForcedMateDepth(int depth) {
  return depth == FFM_DEPTH_BY_POSITION || depth == FFM_DEPTH_DEEP_LEVELS || depth == FFM_DEPTH_QUICKER_MATE;
}
// The depth arguments of the fallback search: the negated depth of the
// searches its replies go to.
constexpr bool IsFallbackForcedMateDepth(int depth) {
  return depth == FFM_DEPTH_FALLBACK_DEEP_LEVELS || depth == FFM_DEPTH_FALLBACK_QUICKER_MATE;
}
constexpr bool IsServedForcedMateLevel(int level, int bLogMoves, int bProbeTempReg, int bCapDepthAfterQueenMove,
                                       int depth) {
  if (IsFallbackForcedMateDepth(depth))
    return level == 2 && bLogMoves == 0 && bProbeTempReg == 1 && bCapDepthAfterQueenMove == 0;
  return IsServedForcedMateDepth(depth);
}

// The cells a node calls besides its spawner, which takes the node's own six
// values. Its replies: the same cell, or for the heuristics fallback the
// level-2 search of the form it names.
constexpr TForcedMateCell ReplyCellOf(TForcedMateCell cell) {
  if (IsFallbackForcedMateDepth(cell.m_nDepth)) cell.m_nDepth = -cell.m_nDepth;
  return cell;
}
// The retry of a failed reply at level 3 (levels 0 to 2): the reply's cell at level 3.
constexpr TForcedMateCell LevelThreeRetryCellOf(TForcedMateCell cell) {
  TForcedMateCell retry = ReplyCellOf(cell);
  retry.m_nLevel = 3;
  return retry;
}
// The level-2 search after White took the black queen (levels 7 to 9):
// silent and uncapped whatever the caller, with the caller's mode, probe
// switch and form.
constexpr TForcedMateCell SideSearchCellOf(TForcedMateCell cell) {
  return {2, cell.m_nVerify, 0, cell.m_bProbe, 0, cell.m_nDepth};
}

// The cells a solve enters: those of the roots at their own depth forms,
// the level-3 retries and level-2 side searches below them, the heuristics
// fallback with the level-2 and level-3 searches of its replies, and the
// pattern evaluator's. Every other cell of the table runs the same body, reached
// only from itself; the tests and the choice of files read this.
constexpr bool IsEnteredForcedMateCell(TForcedMateCell cell) {
  const auto [level, verify, log, probe, cap, depth] = cell;
  if (verify < VERIFY_HEURISTICS_PARTIALLY || verify > VERIFY_HEURISTICS_YES || level < 0 || level > 9) return false;
  if (IsFallbackForcedMateDepth(depth)) return level == 2 && log == 0 && probe == 1 && cap == 0;
  if (depth == FFM_DEPTH_EVALUATOR_NO_PROBE || depth == FFM_DEPTH_EVALUATOR_SHORT_PROBE) {
    if (verify != VERIFY_HEURISTICS_NO || log != 0 || probe != 1) return false;
    return depth == FFM_DEPTH_EVALUATOR_NO_PROBE ? cap == 1 && (level == 0 || level == 3) : cap == 0 && level == 3;
  }
  if (probe != 1 || cap != 0) return false;
  if (depth == FFM_DEPTH_QUICKER_MATE) return true;
  if (depth == FFM_DEPTH_BY_POSITION) return level <= 6;
  // The deep levels' own form, and the silent level-2 and level-3 searches
  // their side search and fallback reach.
  return depth == FFM_DEPTH_DEEP_LEVELS && (level >= 7 || ((level == 2 || level == 3) && log == 0));
}

int8_t RouteForcedMateWorker(TLevelWorker& worker);

// The probe a forced-mate node runs before its list, without special
// heuristics: the bound of its iterative deepening (0 none, 1 or 2 the mate
// in one, 3 to 18 the probe of that odd bound or one less, 19 and more none,
// FORCED_MATE_PROBE_ALL_PLIES every ply left) and the plies a mate it finds
// is stored with.
struct TForcedMateProbe {
  uint16_t m_nBound;
  uint16_t m_nPlies;
};
constexpr uint16_t FORCED_MATE_PROBE_ALL_PLIES = 0x7fff;

// The probe as far as the numbers decide it, for a node of the form (9, 11
// or 0x7fff) with the forced-mate depth, its plies left, the plies at the
// root of the search and the problem's quicker-mate depth (read by the
// quicker-mate form only; negative: unset). Nothing where the depth-9 form
// weighs the position: a forced-mate depth above 15, other than 11 plies.
constexpr std::optional<TForcedMateProbe> ChooseForcedMateProbe(int form, uint16_t depth, uint16_t plies,
                                                               uint16_t rootPlies, int16_t quickerMateDepth) {
  constexpr uint16_t NEAR_DEPTH = 15, DEEP_FORM_PLIES = 11;
  if (form == FFM_DEPTH_QUICKER_MATE && quickerMateDepth >= 0) {
    const uint16_t asked = std::min<uint16_t>(uint16_t(quickerMateDepth), plies);
    return TForcedMateProbe{asked, asked};
  }
  if (depth <= NEAR_DEPTH) {
    const uint16_t near = std::min<uint16_t>({uint16_t(depth - 2), plies, DEEP_FORM_PLIES});
    return TForcedMateProbe{near, near};
  }
  if (plies == 11) {
    const uint16_t eleven = rootPlies > 13 ? 11 : 9;
    return TForcedMateProbe{eleven, eleven};
  }
  if (form == FFM_DEPTH_QUICKER_MATE) return TForcedMateProbe{FORCED_MATE_PROBE_ALL_PLIES, plies};
  if (form == FFM_DEPTH_DEEP_LEVELS) return TForcedMateProbe{DEEP_FORM_PLIES, std::min(plies, DEEP_FORM_PLIES)};
  return std::nullopt;
}

// The forced-mate node's one way into the temporary register's own table:
// a proved mate within plies (plus the probe's extra moves when
// bAddProbeExtraMoves). The node's no-mate is the verdict of its heuristics
// and goes only to their sub-register: the pass marker's key is shared with
// a real position that has a black bishop on the marker's square, so a
// no-mate in the own table could answer for that position. Any verdict but a
// mate is the caller's fault: debug builds stop, other builds store nothing.
void StoreForcedMateVerdict(TChessboard& node, int8_t verdict, uint16_t plies, bool bAddProbeExtraMoves);

// The multithreading level of the forced-mate search: its workers run the
// forced-mate search of the spawning node's cell.
//
// Included only by the instance files in search/instances/.
template <TForcedMateCell Cell>
int8_t RunForcedMateLevel(TChessboard& node, uint8_t count, const TMove* moves,
                          const TLevelHooks<TLevelWorker>& hooks) {
  return RunLevel<TLevelWorker>(node, count, moves, false, hooks, [](TLevelWorker& worker) {
    worker.FFMLevel = Cell.m_nLevel;
    worker.VerifyHeuristics = Cell.m_nVerify;
    worker.bLogMoves = Cell.m_bLog;
    worker.bProbeTempReg = Cell.m_bProbe;
    worker.bCapDepthAfterQueenMove = Cell.m_bCap;
    worker.m_shLookForQuickerMateDepth = Cell.m_nDepth;
  });
}

// A cell that no dispatcher serves would give a level of workers that
// search nothing: the level is refused and the node searches its moves
// itself.
template <TForcedMateCell Cell>
int8_t TChessboard::RunFindMateMultithreadingLevelFFM(uint8_t count, const TMove* moves, int16_t) {
  if constexpr (!IsServedForcedMateLevel(Cell.m_nLevel, Cell.m_bLog, Cell.m_bProbe, Cell.m_bCap, Cell.m_nDepth)) {
    return LEVEL_NOT_SET_UP;
  } else {
    const TLevelHooks<TLevelWorker> hooks{RouteForcedMateWorker};
    return RunForcedMateLevel<Cell>(*this, count, moves, hooks);
  }
}

// The root dispatchers of the forced-mate passes: from the thread's
// forced-mate level and the problem's quicker-mate depth they choose the
// instance of the forced-mate root search and run it on the position, whose
// search data names the first move (m_nCurrentRootMove).
constexpr uint8_t MAX_FORCED_MATE_LEVEL = 9;

// The depth argument of the root search: 9 for levels 0 to 6 and 11 for
// levels 7 to 9 when no quicker mate is asked (a negative depth), else
// 0x7fff; 0 for a level above 9, which has no root search
// (search/instances/root_dispatch.cpp).
int16_t ForcedMateRootDepth(uint8_t level, int16_t quickerMateDepth);

// The block of instances a forced-mate pass runs (VERIFY_HEURISTICS_YES,
// _NO or _PARTIALLY): a cycle run twice ("-Custom") or opened by a pass with
// the edge heuristic ("-Preliminary") runs with verified heuristics
// throughout, whatever the mode; otherwise the mode decides, any value but
// YES and NO giving PARTIALLY.
int8_t ForcedMateBlockOf(const TSearchData& data);

// Called, when set, with the four template arguments of every root search
// as it starts: the tests see which one the dispatch chose.
using TForcedMateRootObserver = void (*)(int level, int verifyHeuristics, int bLogMoves, int depth);
extern std::atomic<TForcedMateRootObserver> ForcedMateRootObserver;

// True when the root search proved mate after the first move; false also
// for a level above 9, which searches nothing
// (search/instances/root_dispatch.cpp).
template <int VerifyHeuristics, int bLogMoves>
bool DispatchFindForcedMateRoot(TChessboard& position);

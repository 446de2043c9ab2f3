// Which cell of the forced-mate search a level worker's record reaches, seen
// through a runner that records the cell instead of searching; and the
// cells each cell calls, checked at compile time against the table.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/forced_mate_dispatch.h"
#include "search/instances/ffm_cells.h"

namespace {

#define FFM_TABLE_ROW(L, V, G, P, C, D) TForcedMateCell{L, V, G, P, C, D},
constexpr TForcedMateCell CELLS[] = {FFM_CELLS(FFM_TABLE_ROW)};
constexpr TForcedMateCell EVALUATOR_CELLS[] = {FFM_EVALUATOR_CELLS(FFM_TABLE_ROW)};
#undef FFM_TABLE_ROW

static_assert(std::size(CELLS) == 726);

constexpr bool IsIn(const auto& table, TForcedMateCell cell) {
  for (const TForcedMateCell& entry : table)
    if (entry == cell) return true;
  return false;
}

// A cell some instance file compiles.
constexpr bool IsInstantiated(TForcedMateCell cell) { return IsIn(CELLS, cell) || IsIn(EVALUATOR_CELLS, cell); }

std::string Describe(const TForcedMateCell& cell) {
  std::ostringstream text;
  text << '<' << cell.m_nLevel << ',' << cell.m_nVerify << ',' << cell.m_bLog << ',' << cell.m_bProbe << ','
       << cell.m_bCap << ',' << cell.m_nDepth << '>';
  return text.str();
}

// The callees of every cell. The spawner is the cell's own: a served level
// (the evaluator's cells never spread and take the refusing form), whose
// records the routing test below sends back to the cell.
constexpr bool IsFallback(TForcedMateCell cell) { return IsFallbackForcedMateDepth(cell.m_nDepth); }

constexpr TForcedMateCell ExpectedReply(TForcedMateCell cell) {
  // The fallback's replies go to the level-2 search of the form it names.
  if (IsFallback(cell)) return {2, cell.m_nVerify, 0, 1, 0, -cell.m_nDepth};
  return cell;
}

constexpr bool IsRetryWired(TForcedMateCell cell) {
  if (cell.m_nLevel > 2) return true;
  TForcedMateCell expected = ExpectedReply(cell);
  expected.m_nLevel = 3;
  return LevelThreeRetryCellOf(cell) == expected && IsInstantiated(expected);
}

constexpr bool IsSideSearchWired(TForcedMateCell cell) {
  if (cell.m_nLevel < 7) return true;
  const TForcedMateCell expected{2, cell.m_nVerify, 0, cell.m_bProbe, 0, cell.m_nDepth};
  return SideSearchCellOf(cell) == expected && IsInstantiated(expected);
}

// A cell a solve enters calls only cells a solve enters.
constexpr bool AreEnteredCalleesEntered(TForcedMateCell cell) {
  if (!IsEnteredForcedMateCell(cell)) return true;
  return IsEnteredForcedMateCell(ReplyCellOf(cell)) &&
         (cell.m_nLevel > 2 || IsEnteredForcedMateCell(LevelThreeRetryCellOf(cell))) &&
         (cell.m_nLevel < 7 || IsEnteredForcedMateCell(SideSearchCellOf(cell)));
}

#define FFM_CHECK_CALLEES(L, V, G, P, C, D)                                                                     \
  static_assert(ReplyCellOf({L, V, G, P, C, D}) == ExpectedReply({L, V, G, P, C, D}) &&                        \
                    IsInstantiated(ReplyCellOf({L, V, G, P, C, D})),                                            \
                "the recursion");                                                                               \
  static_assert(IsRetryWired({L, V, G, P, C, D}), "the level-3 retry");                                        \
  static_assert(IsSideSearchWired({L, V, G, P, C, D}), "the level-2 side search");                             \
  static_assert(AreEnteredCalleesEntered({L, V, G, P, C, D}), "a callee of an entered cell that no solve enters");
#define FFM_CHECK_SPAWNER(L, V, G, P, C, D) \
  static_assert(IsServedForcedMateLevel(L, G, P, C, D), "the spawner takes the refusing form");
#define FFM_CHECK_EVALUATOR_SPAWNER(L, V, G, P, C, D) \
  static_assert(!IsServedForcedMateLevel(L, G, P, C, D), "an evaluator's cell spreads over a level");
#define FFM_CHECK_ENTERED(L, V, G, P, C, D) \
  static_assert(IsEnteredForcedMateCell({L, V, G, P, C, D}), "an evaluator's or fallback cell that no solve enters");

FFM_CELLS(FFM_CHECK_CALLEES)
FFM_EVALUATOR_CELLS(FFM_CHECK_CALLEES)
FFM_CELLS(FFM_CHECK_SPAWNER)
FFM_EVALUATOR_CELLS(FFM_CHECK_EVALUATOR_SPAWNER)
FFM_FALLBACK_CELLS(FFM_CHECK_ENTERED)
FFM_EVALUATOR_CELLS(FFM_CHECK_ENTERED)

#undef FFM_CHECK_CALLEES
#undef FFM_CHECK_SPAWNER
#undef FFM_CHECK_EVALUATOR_SPAWNER
#undef FFM_CHECK_ENTERED

// Records the cell it was handed, and how often it ran.
struct TRecordingRunner {
  static inline TForcedMateCell s_Reached{};
  static inline int s_nRuns = 0;

  template <TForcedMateCell Cell>
  static int8_t Run(TLevelWorker&) {
    s_Reached = Cell;
    ++s_nRuns;
    return RESULT_MATE;
  }
};

// What is wrong with the way the record reaches the cell of its values
// (nothing when no cell has them: the dispatch's error, no run); empty when
// nothing is.
std::string RoutingFaultOf(TLevelWorker& worker, const TForcedMateCell& cell) {
  static const std::string error = "Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for ";
  TRecordingRunner::s_nRuns = 0;
  const std::string name = Describe(cell) + " flags " + std::to_string(worker.bLogMoves) + "," +
                           std::to_string(worker.bProbeTempReg) + "," + std::to_string(worker.bCapDepthAfterQueenMove);
  if (IsIn(CELLS, cell)) {
    const int8_t result = RouteForcedMateWorkerWith<TRecordingRunner>(worker);
    if (TRecordingRunner::s_nRuns != 1) return name + " ran " + std::to_string(TRecordingRunner::s_nRuns) + " times";
    if (!(TRecordingRunner::s_Reached == cell)) return name + " reached " + Describe(TRecordingRunner::s_Reached);
    if (result != RESULT_MATE) return name + " answered " + std::to_string(result);
    return "";
  }
  try {
    RouteForcedMateWorkerWith<TRecordingRunner>(worker);
    return name + " reached " + Describe(TRecordingRunner::s_Reached);
  } catch (const std::runtime_error& thrown) {
    if (std::string(thrown.what()).rfind(error, 0) != 0) return name + " failed with " + thrown.what();
  }
  return TRecordingRunner::s_nRuns == 0 ? "" : name + " ran before it failed";
}

// Every record built from the values around the table: a record whose
// values are a cell's (a non-zero flag byte selecting as 1) reaches that
// cell and answers what it answers; every other record fails with the
// dispatch's error and runs nothing. So every cell is reached, by its own
// record only.
TEST(ForcedMateRouting, EveryRecordReachesTheCellOfItsValuesAndNoOtherRecordRunsAnything) {
  const int depths[] = {FFM_DEPTH_BY_POSITION,
                        FFM_DEPTH_DEEP_LEVELS,
                        FFM_DEPTH_QUICKER_MATE,
                        FFM_DEPTH_FALLBACK_DEEP_LEVELS,
                        FFM_DEPTH_FALLBACK_QUICKER_MATE,
                        FFM_DEPTH_EVALUATOR_NO_PROBE,
                        FFM_DEPTH_EVALUATOR_SHORT_PROBE,
                        10,
                        -9,
                        -0x7ffe};
  const uint8_t flags[] = {0, 1, 2, 0xff};
  std::vector<std::string> faults;
  std::set<std::string> reached;
  for (int level = 0; level <= 10; ++level)
    for (int verify = -2; verify <= 2; ++verify)
      for (const uint8_t log : flags)
        for (const uint8_t probe : flags)
          for (const uint8_t cap : flags)
            for (const int depth : depths) {
              TLevelWorker worker;
              worker.FFMLevel = uint8_t(level);
              worker.VerifyHeuristics = int8_t(verify);
              worker.bLogMoves = log;
              worker.bProbeTempReg = probe;
              worker.bCapDepthAfterQueenMove = cap;
              worker.m_shLookForQuickerMateDepth = int16_t(depth);
              const TForcedMateCell cell{level, verify, log != 0, probe != 0, cap != 0, depth};
              if (std::string fault = RoutingFaultOf(worker, cell); !fault.empty()) faults.push_back(fault);
              if (TRecordingRunner::s_nRuns != 0) reached.insert(Describe(TRecordingRunner::s_Reached));
            }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  EXPECT_EQ(reached.size(), std::size(CELLS));
}

}  // namespace

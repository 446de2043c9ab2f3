// The fan-out of the level-9 node, the level that spreads highest in the
// deepest forced-mate passes: when a node hands its list to a level of
// workers, and where the level's verdict goes, through the 72 cells of the
// level.

#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/threads/level_split.h"
#include "search/threads/worker_ids.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
// A lone knight never mates; its few moves make a list to spread.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
// Kg1 is White's only move.
constexpr const char* ONE_MOVE = "8/8/8/8/8/5k1p/7P/7K w - - 0 1";

// The hand-off test row by row, on a list of two moves or more below the
// root, where the levels split only long problems: eleven plies spread
// only in a deep position, nine never; a bounded
// search never; within the multithreading levels only, one level further
// with the auxiliary search; never with SH_ZUGZWANGTRIANGLES, inside a
// probe, a screening, a node analysis or a queen-pin test, with a list
// handed down or a single move, nor at the search root. Every node answers
// no mate; a spread list's verdict is stored in the heuristics'
// sub-register by both kinds of cell. The quicker-mate cells run no probe
// (quicker-mate depth 0) that would prove the no-mate exactly.
TEST(LevelNineFanOut, TheNodeSpreadsOnlyWhereEveryConditionHolds) {
  const TScopedSetting split(g_nLevelSplitMinPlies, LONG_PROBLEMS_SPLIT_MIN_PLIES);
  enum class TSetting {
    None,
    DeepPosition,
    AuxiliarySearch,
    Zugzwang,
    ProbeNesting,
    QuickDeepening,
    ScreenNesting,
    AnalysisNesting,
    QueenPinTest,
    ListHandedDown
  };
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, pliesBelowRoot, whiteMoves;
    TSetting setting;
    bool bSpreads;
  };
  const TCase cases[] = {
      {"thirteen plies", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::None, true},
      {"eleven plies", KNIGHT_CHECKS, 11, 2, UNBOUNDED, TSetting::None, false},
      {"eleven plies, deep", KNIGHT_CHECKS, 11, 2, UNBOUNDED, TSetting::DeepPosition, true},
      {"nine plies, deep", KNIGHT_CHECKS, 9, 2, UNBOUNDED, TSetting::DeepPosition, false},
      {"a bounded search", KNIGHT_CHECKS, 13, 2, 0x3fff, TSetting::None, false},
      {"the least unbounded", KNIGHT_CHECKS, 13, 2, 0x4000, TSetting::None, true},
      {"two moves below the root", KNIGHT_CHECKS, 13, 4, UNBOUNDED, TSetting::None, false},
      {"two moves below, auxiliary", KNIGHT_CHECKS, 13, 4, UNBOUNDED, TSetting::AuxiliarySearch, true},
      {"the search root", KNIGHT_CHECKS, 13, 0, UNBOUNDED, TSetting::None, false},
      {"zugzwang triangles", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::Zugzwang, false},
      {"inside a probe", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::ProbeNesting, false},
      {"inside a quick deepening", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::QuickDeepening, false},
      {"inside a screening", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::ScreenNesting, false},
      {"inside a node analysis", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::AnalysisNesting, false},
      {"inside a queen-pin test", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::QueenPinTest, false},
      {"a list handed down", KNIGHT_CHECKS, 13, 2, UNBOUNDED, TSetting::ListHandedDown, false},
      {"a single move", ONE_MOVE, 13, 2, UNBOUNDED, TSetting::None, false},
  };
  const uint64_t threadsPerLevel = g_nThreadsPerLevel;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    if (row.m_Cell.m_bLog) continue;  // the logging cells' workers write files: the log tests' matter
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TForgottenWorkerLines levels;
      TSpreadingNode fixture(c.fen, row.m_Cell, c.plies, uint16_t(c.plies + c.pliesBelowRoot));
      fixture.m_Problem.Problem().m_shLookForQuickerMateDepth = 0;  // no probe that proves the no-mate itself
      TChessboard& node = fixture.m_Node;
      TSearchData& data = fixture.Data();
      node.m_wFlags &= ~F_DEEP_POSITION;
      // Two moves below the root the thread is a worker of the first level.
      if (c.pliesBelowRoot == 4) data.m_shWorkerId = int16_t(data.m_nRootWorkers);
      TMove handed[2];
      switch (c.setting) {
        case TSetting::None: break;
        case TSetting::DeepPosition: node.m_wFlags |= F_DEEP_POSITION; break;
        case TSetting::AuxiliarySearch:
          // The search from the shown position sizes its levels by the threads-per-level setting.
          fixture.m_Problem.Problem().m_bAuxMateSearch = 1;
          g_nThreadsPerLevel = 2;
          break;
        case TSetting::Zugzwang:
          node.m_SpecialHeuristics |= SH_ZUGZWANGTRIANGLES;
          node.m_HeurParams = node.ComputeHeurParams();
          break;
        case TSetting::ProbeNesting: data.m_nProbeNesting = 1; break;
        case TSetting::QuickDeepening: data.m_nQuickDeepeningNesting = 1; break;
        case TSetting::ScreenNesting: data.m_nScreenNesting = 1; break;
        case TSetting::AnalysisNesting: data.m_nNodeAnalysisNesting = 1; break;
        case TSetting::QueenPinTest: data.m_shQueenPinTestDepth = 5; break;
        case TSetting::ListHandedDown:
          handed[0] = MakeMove("e1d3");
          handed[1] = MakeMove("e1f3");
          data.m_pRootCandidates = handed;
          data.m_nRootCandidates = 2;
          data.m_nRootListMode = 1;
          break;
      }
      EXPECT_EQ(row(node, c.whiteMoves), RESULT_NO_MATE) << name;
      g_nThreadsPerLevel = threadsPerLevel;
      EXPECT_EQ(TForgottenWorkerLines::Count() > 0, c.bSpreads) << name;
      if (c.bSpreads) {
        EXPECT_EQ(node.LookupInTempRegister(c.plies, c.plies), REGISTER_DOUBTFUL_NO_MATE) << name;
      }
    }
  }
}

// The workers' mate is the node's and enters the register's own table
// with the plies left, by the cells without the register probe as by those
// with it. The quicker-mate cells with the quicker-mate depth 0 probe
// nothing before the list, so only the workers find the mate in two.
TEST(LevelNineFanOut, AWorkersMateIsStoredByBothKindsOfCell) {
  constexpr uint16_t PLIES = 13;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    if (row.m_Cell.m_bLog || row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TForgottenWorkerLines levels;
    TSpreadingNode fixture(twin_nodes::MATE_IN_TWO, row.m_Cell, PLIES, PLIES + 2);
    fixture.m_Problem.Problem().m_shLookForQuickerMateDepth = 0;
    EXPECT_EQ(row(fixture.m_Node, UNBOUNDED), RESULT_MATE) << name;
    EXPECT_TRUE(TForgottenWorkerLines::Count() > 0) << name;
    EXPECT_EQ(fixture.m_Node.LookupInTempRegister(PLIES, PLIES), REGISTER_MATE) << name;
  }
}

}  // namespace

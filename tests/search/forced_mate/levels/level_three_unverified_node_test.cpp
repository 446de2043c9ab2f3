// The level-3 node of the forced-mate search ("#1") in the modes without
// full verification (NO and PARTIALLY), row by row through their 48 cells:
// the empty list and the queen-move cap. The steps it shares with level 2
// run through these cells in level_two_node_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7fff;
constexpr uint8_t UNTOUCHED = 0xee;

bool IsUnverified(const TForcedMateCell& cell) { return cell.m_nVerify != VERIFY_HEURISTICS_YES; }

void PrepareSearch(TChessboard& root) {
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_bLogMoves = 0;
}

// White has no move that threatens mate: level 3's list stays empty, and
// the node answers no mate and stores nothing; the logging cells name the
// forced-mate heuristic as the reason, the silent ones leave it as it was.
TEST(LevelThreeUnverified, AnEmptyListIsNoMateWithTheForcedMateHeuristicAsItsReason) {
  constexpr int32_t EARLIER = 0x40;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(3)) {
    if (!IsUnverified(row.m_Cell)) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TSearchProblem problem(twin_nodes::NO_CHECKS, 11, 1);
    TChessboard& node = problem.Root();
    PrepareSearch(node);
    TSearchData& data = *node.m_pSearchData;
    data.m_nDoubtfulReason = EARLIER;
    data.m_aMoveCount[11] = UNTOUCHED;
    EXPECT_EQ(row(node, UNBOUNDED), RESULT_NO_MATE) << name;
    EXPECT_EQ(data.m_aMoveCount[11], 0) << name << ": the list";
    EXPECT_EQ(data.m_nDoubtfulReason, row.m_Cell.m_bLog ? int32_t(SH_FINDFORCEDMATE) : EARLIER) << name;
    EXPECT_EQ(node.LookupInTempRegister(11, 11), REGISTER_UNKNOWN) << name;
  }
}

// After a queen move against a bare king the capped cells give the replies
// four moves: their nodes stand at 9 and 7 plies, and the ones below at 5
// plies with two moves, the shallow ending, which writes neither the count
// of its list (slot 5) nor that of its replies (slot 4). Uncapped, the node
// at 5 plies searches. No node probes with the quicker-mate depth 0.
TEST(LevelThreeUnverified, TheQueenMoveCapGivesTheRepliesFourMoves) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(3)) {
    const TForcedMateCell& cell = row.m_Cell;
    if (!IsUnverified(cell) || cell.m_bLog || cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    const std::string name = ForcedMateCellName(cell);
    TSearchProblem problem("8/8/8/3k4/8/8/8/K6Q w - - 0 1", 11, 1);
    problem.Problem().m_shLookForQuickerMateDepth = 0;
    TChessboard& node = problem.Root();
    PrepareSearch(node);
    TSearchData& data = *node.m_pSearchData;
    std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
    row(node, UNBOUNDED);
    EXPECT_NE(data.m_aMoveCount[10], UNTOUCHED) << name;
    EXPECT_EQ(data.m_aMoveCount[5] != UNTOUCHED, cell.m_bCap == 0) << name;
    EXPECT_EQ(data.m_aMoveCount[4] != UNTOUCHED, cell.m_bCap == 0) << name;
  }
}

}  // namespace

// The candidate list of a level-0 node in every cell of the level: checks
// only, or the lists that reach further back at the stored position (the
// node itself, or the position two plies up, with a black pawn won), and the
// node with no list at all.

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// The list of a type, in the builder form of the cell's mode: level 0's own
// list of checks, or a list raised by the stored position.
uint8_t LevelZeroListLength(TChessboard& node, const TForcedMateCell& cell, int list, bool bRepetition) {
  TMove moves[CANDIDATE_LIST_SIZE];
  if (list == 0) return node.BuildForcedMateCandidates<0, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER>(moves, bRepetition);
  return cell.m_nVerify == VERIFY_HEURISTICS_YES
             ? node.BuildForcedMateCandidatesOfType<1>(uint8_t(list), moves, bRepetition)
             : node.BuildForcedMateCandidatesOfType<0>(uint8_t(list), moves, bRepetition);
}

// The list a node builds is the one its move counts show (nothing settles
// it first: no probe with the quicker-mate depth 0, and three white moves
// keep the node analysis away), whatever the cell's other switches.
TEST(LevelZeroLists, TheStoredPositionChoosesTheListFromThirteenPliesOn) {
  ExpectStoredPositionChoosesTheList(0,
                                     {
                                         {"the node matches", 17, false, -1, -1, 2},
                                         {"the node matches at twelve plies: checks only", 17, false, -1, 12, 0},
                                         {"the grandparent matches six plies down", 19, true, -1, -1, 1},
                                         {"five plies down the grandparent is not asked", 19, true, 18, -1, 0},
                                         {"the grandparent matches at twelve plies: checks only", 19, true, -1, 12, 0},
                                     },
                                     LevelZeroListLength);
}

// White has no check to give: level 0's list stays empty and the node
// answers no mate; the logging cells name the forced-mate heuristic as the
// reason, the silent ones leave the reason as it was.
TEST(LevelZeroLists, AnEmptyListIsNoMateWithTheForcedMateHeuristicAsItsReason) {
  constexpr int32_t EARLIER = 0x40;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    TSearchProblem problem("7k/8/8/8/8/8/P7/K7 w - - 0 1", 5, 1);
    TChessboard& node = problem.Root();
    TSearchData& data = *node.m_pSearchData;
    data.m_nDoubtfulReason = EARLIER;
    EXPECT_EQ(row(node, 0x7ffe), 0) << ForcedMateCellName(row.m_Cell);
    EXPECT_EQ(data.m_nDoubtfulReason, row.m_Cell.m_bLog ? int32_t(SH_FINDFORCEDMATE) : EARLIER) << ForcedMateCellName(row.m_Cell);
  }
}

}  // namespace

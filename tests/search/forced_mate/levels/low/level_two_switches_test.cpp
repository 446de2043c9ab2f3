// The switches of the level-2 node: the queen-move cap on the replies'
// moves, through its 72 cells and the 48 level-3 cells without full
// verification, and the level-3 retry of a reply after White's captures
// came round in a cycle, which gives the thread's level back.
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

constexpr uint8_t UNTOUCHED = 0xee;

// A node with p plies left writes the move counts of p (its list) and p - 1
// (the replies of a move it makes); with the quicker-mate depth 0 no node
// probes. Against a bare king every white move that the level lists here is
// the queen's. Uncapped, the nodes stand at 11, 9, 7 and 5 plies, each with
// one move fewer than the last; capped, the root's replies get four moves
// (seven plies) and the nodes below them two moves at 5 plies, the shallow
// ending, which writes neither count. With 0x7fff asked the cap takes the
// place of the bound; three moves asked reach no node at 5 plies either way.
TEST(LevelTwoSwitches, TheQueenMoveCapGivesTheRepliesFourMoves) {
  struct TCase {
    uint16_t whiteMoves;
    bool bCutByCap;
  };
  const TCase cases[] = {{0x7fff, true}, {6, true}, {3, false}};
  for (const TForcedMateCellEntry& row : LevelTwoAndUnverifiedLevelThreeCells()) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(cell) + ", moves " + std::to_string(c.whiteMoves);
      TSearchProblem problem("8/8/8/3k4/8/8/8/K5Q1 w - - 0 1", 11, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& node = problem.Root();
      node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
      node.m_HeurParams = node.ComputeHeurParams();
      TSearchData& data = *node.m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      row(node, c.whiteMoves);
      EXPECT_NE(data.m_aMoveCount[10], UNTOUCHED) << name;
      const bool bSearchedDeeper = c.whiteMoves > 3 && !(cell.m_bCap && c.bCutByCap);
      EXPECT_EQ(data.m_aMoveCount[5] != UNTOUCHED, bSearchedDeeper) << name;
      EXPECT_EQ(data.m_aMoveCount[4] != UNTOUCHED, bSearchedDeeper) << name;
    }
  }
}

// After the capture cycle a reply that level 2 does not mate is searched
// again at level 3, which finds the quiet move the mate needs; the same
// position reached without the cycle is no mate at level 2.
TEST(LevelTwoSwitches, AfterACaptureCycleAFailedReplyIsRetriedAtLevelThree) {
  ExpectFailedReplyRetriedAtLevelThreeAfterACaptureCycle(2);
}

}  // namespace

// The level-3 retry of the level-1 search: after White's knight checks came
// round in a cycle that took a black pawn, a reply that level 1 cannot mate
// is searched again at level 3, which plays the quiet move the mate needs;
// without the cycle the node's repetition flag is clear, the failed reply
// is never retried, and the node is no mate. Every level-1 cell of the
// quicker-mate form retries so, with its own switches, and gives the level
// byte back.

#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"

namespace {

// Mate in four; the knight on h6 shuttles to f7 and back against the king.
constexpr const char* NODE = "7k/7p/7N/7B/8/8/8/K6Q w - - 0 1";
// The same with a black pawn on f7, which the knight's first jump takes.
constexpr const char* CYCLE_START = "7k/5p1p/7N/7B/8/8/8/K6Q w - - 0 1";
constexpr uint16_t NODE_PLIES = 7;
constexpr uint16_t CYCLE_PLIES = 16;

// The node searched for a mate in four without a probe in the tree
// (quicker-mate depth 0); the level byte is checked after the search.
int8_t SearchNode(TSearchProblem& problem, TChessboard& node, const TForcedMateCellEntry& row) {
  problem.Problem().m_shLookForQuickerMateDepth = 0;
  TSearchData& data = *node.m_pSearchData;
  data.m_bLogMoves = 0;  // the logging cells search as the silent ones and write no file
  data.m_chVerifyHeuristics = int8_t(row.m_Cell.m_nVerify);
  data.m_nFFMLevel = 1;
  const int8_t result = row(node, 4);
  EXPECT_EQ(data.m_nFFMLevel, 1) << ForcedMateCellName(row.m_Cell) << ": the retry gives the level back";
  return result;
}

TEST(LevelOneRetry, AFailedReplyIsRetriedAtLevelThreeOnlyAfterACaptureCycle) {
  int rows = 0;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    ++rows;
    TSearchProblem fresh(NODE, NODE_PLIES, 2);
    ASSERT_FALSE(fresh.Root().IsRepetitionAfterWhiteCaptures(8));
    EXPECT_EQ(SearchNode(fresh, fresh.Root(), row), RESULT_NO_MATE)
        << ForcedMateCellName(row.m_Cell) << " without the cycle";

    TSearchProblem cycled(CYCLE_START, NODE_PLIES + CYCLE_PLIES, 2);
    TChessboard& node = PlayLine(cycled.Root(), {"h6f7", "h8g8", "f7h6", "g8h8", "h6f7", "h8g8", "f7h6", "g8h8",
                                                 "h6f7", "h8g8", "f7h6", "g8h8", "h6f7", "h8g8", "f7h6", "g8h8"});
    ASSERT_TRUE(node.IsRepetitionAfterWhiteCaptures(8));
    EXPECT_EQ(SearchNode(cycled, node, row), RESULT_MATE) << ForcedMateCellName(row.m_Cell) << " after the cycle";
  }
  EXPECT_EQ(rows, 24);
}

}  // namespace

/*
 * Checks operations on a position outside move generation: the cap on scheduler levels, the
 * recomputed checkers and king edge distance, the length of the shown position chain, and reading
 * squares while a board is edited in place. Some of them work through globals such as
 * g_pCurrentChessboard, which a test must leave as it found them.
 */
#include <gtest/gtest.h>

#include "board/record/figure_guards.h"
#include "board/text/position_text.h"
#include "engine/run_state.h"
#include "problem_support.h"
#include "support/positions.h"

namespace {

struct TLimitCase {
  uint16_t rootPlies;
  bool bDeeperQuickSearches;
  int16_t requested;
  int16_t expected;
};

class SchedulerLevelLimit : public ::testing::TestWithParam<TLimitCase> {};

TEST_P(SchedulerLevelLimit, FollowsTheRootPlies) {
  const TLimitCase& c = GetParam();
  TChessboard position;
  position.m_nRootMoves = c.rootPlies;
  if (c.bDeeperQuickSearches) position.m_wFlags |= F_QUICK_SEARCH_DEEPER;
  EXPECT_EQ(position.LimitSchedulerLevels(c.requested), c.expected);
}

// At 21 root plies the cap is 3, so a request of 5 becomes 3 while 2 stays. The deeper quick
// searches lower that cap to 2, and at 17 plies to 0. A request of -1 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerLevelLimit,
                         ::testing::Values(TLimitCase{15, false, 5, 0}, TLimitCase{21, false, 5, 3},
                                           TLimitCase{21, false, 2, 2}, TLimitCase{21, true, 5, 2},
                                           TLimitCase{17, true, 5, 0}, TLimitCase{21, false, -1, -1}));

TEST(PositionOps, RecomputedCheckersAndKingEdge) {
  TChessboard position;
  SetPosition(position, "8/8/8/3k4/8/8/8/4K2R w - - 0 1");
  // Clears the stored distance first, so that the 3 below can only come from the recomputation.
  position.m_wFlags2 &= ~F2_BLACK_KING_EDGE_DISTANCE;
  EXPECT_TRUE(position.RecomputeCheckersAndKingEdge());
  // The king on d5 is three files from the a-file and three ranks from the eighth, and further
  // from the other two edges.
  EXPECT_EQ(position.BlackKingEdgeDistance(), 3);

  TChessboard edge;
  SetPosition(edge, "8/8/8/8/7k/8/8/4K3 w - - 0 1");
  EXPECT_TRUE(edge.RecomputeCheckersAndKingEdge());
  EXPECT_EQ(edge.BlackKingEdgeDistance(), 0);

  // Both kings in check: placed figures, not a position of a game.
  TChessboard both;
  both.SetSquare(Sq("e1"), WHITE_KING);
  both.SetSquare(Sq("e8"), BLACK_KING);
  both.SetSquare(Sq("e4"), WHITE_ROOK);
  both.SetSquare(Sq("a1"), BLACK_ROOK);
  // Set by hand as file and rank, like the rook counts below, since no FEN reading or
  // recalculation runs on this board.
  both.m_WhiteKing = {4, 0};
  both.m_BlackKing = {4, 7};
  both.m_aFigureCounts[FC_WHITE_ROOKS] = both.m_aFigureCounts[FC_BLACK_ROOKS] = 1;
  // False reports the double check, yet both checkers are still recorded.
  EXPECT_FALSE(both.RecomputeCheckersAndKingEdge());
  EXPECT_EQ(both.m_WhiteKingChecker, Sq("a1"));
  EXPECT_EQ(both.m_BlackKingChecker, Sq("e4"));
}

TEST(PositionOps, ShownPositionChainCountsBackToTheRoot) {
  EXPECT_EQ(CountShownPositionChain(), 0);
  TChessboard root, afterOne, afterTwo;
  afterOne.m_pParent = &root;
  afterTwo.m_pParent = &afterOne;
  g_pCurrentChessboard = &root;
  EXPECT_EQ(CountShownPositionChain(), 1);
  g_pCurrentChessboard = &afterTwo;
  EXPECT_EQ(CountShownPositionChain(), 3);
  // The global would otherwise keep pointing at a local board after the test ends.
  g_pCurrentChessboard = nullptr;
}

// A search lifting figures of a board the window may read: a reader gets the
// squares from before the edit, also of an edit inside another, and the
// board's own squares once the last edit of it ended.
TEST(PositionOps, ASquaresReaderSeesTheBoardAsItWasBeforeAnInPlaceEdit) {
  TOwnedChessboard board = FENPosition("7k/8/6K1/8/8/8/8/R7 w - - 0 1");
  const std::string before = PlacementOf(board->m_Board);
  const int blackKing = board->m_BlackKing.Square();
  EXPECT_FALSE(IsShownBoardBeingEdited());
  {
    // Declared before the emptied square, so it ends after it.
    const TShownBoardEdit edit(*board);
    const TEmptiedSquare liftedKing(*board, blackKing);
    {
      // The inner edit must keep the squares saved by the outer one. A fresh copy taken here would
      // already lack the black king.
      const TShownBoardEdit inner(*board);
      const TEmptiedSquare liftedRook(*board, 0);
      EXPECT_EQ(PlacementOf(SquaresToRead(*board)), before);
    }
    EXPECT_TRUE(IsShownBoardBeingEdited());
    EXPECT_EQ(PlacementOf(SquaresToRead(*board)), before);
    EXPECT_NE(PlacementOf(board->m_Board), before);
  }
  EXPECT_FALSE(IsShownBoardBeingEdited());
  // Compares addresses: with no edit open, the reader gets the board's own array and not a copy.
  EXPECT_EQ(SquaresToRead(*board), &board->m_Board[0]);
}

}  // namespace

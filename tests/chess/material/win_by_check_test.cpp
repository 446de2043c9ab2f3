#include <gtest/gtest.h>

#include "support/positions.h"

// Winning a black figure by a check or a pin.

TEST(WinByCheck, CheckWinsTargetOrNot) {
  struct TCase {
    const char* m_szFEN;
    const char* m_szTarget;
    bool m_bWon;
    const char* m_szWhy;
  } cases[] = {
      {"7k/8/8/3n4/8/8/8/K7 w - - 0 1", "d5", false, "no white check and no pin"},
      {"r3k3/8/8/1N6/8/8/8/7K w - - 0 1", "a8", true, "the knight forks king and rook"},
      {"4k3/4b3/8/8/8/8/8/4Q2K w - - 0 1", "e7", false, "the king takes the queen back"},
      {"4k3/4b3/3P4/8/8/8/8/4Q2K w - - 0 1", "e7", true, "the pawn covers the queen's capture"},
      {"6k1/5ppp/8/8/8/n7/8/3R3K w - - 0 1", "a3", true, "a mating check wins everything"},
  };
  for (const auto& test : cases) {
    TOwnedChessboard position = FENPosition(test.m_szFEN);
    EXPECT_EQ(position->CanWhiteWinFigureOnSquareByCheck(SquareOf(test.m_szTarget), 0), test.m_bWon) << test.m_szWhy;
  }
}

TEST(WinByCheck, SweepingRookCountsOnlyRooksInTheExchange) {
  // After Nc7+ the rook on a8 is attacked by the knight alone; with only rooks
  // counted the fork wins nothing.
  TOwnedChessboard position = FENPosition("r3k3/8/8/1N6/8/8/8/7K w - - 0 1");
  position->m_SpecialHeuristics = SH_SWEEPINGWHITEROOK;
  EXPECT_FALSE(position->CanWhiteWinFigureOnSquareByCheck(SquareOf("a8"), 0));
}

// A white capture weighed by what Black wins after it: the rook's capture
// opens the d-file onto the queen.
TEST(WinByCheck, CaptureAgainstTheFigureBlackThenWins) {
  TOwnedChessboard opens = FENPosition("3r2k1/8/8/8/3R3n/8/8/3Q3K w - - 0 1");
  EXPECT_TRUE(opens->IsMoveTestValueAtLeastFigureValue(MakeMove("d4h4"))) << "Black then wins the queen";
  TOwnedChessboard quiet = FENPosition("6k1/8/8/8/3R3n/8/8/7K w - - 0 1");
  EXPECT_FALSE(quiet->IsMoveTestValueAtLeastFigureValue(MakeMove("d4h4"))) << "nothing to win";
}

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The heuristic choice and pattern tests.

TEST(HeuristicChoice, SeventhRankPawnWithAFreePromotionSquareIsDecisive) {
  // Whatever the material: the black queen and rooks change nothing.
  EXPECT_TRUE(FENPosition("k7/4P3/8/8/8/8/qr6/4K3 w - -")->IsWhitePawnRunDecisive(SquareOf("e7")));
  EXPECT_FALSE(FENPosition("k3r3/4P3/8/8/8/8/q7/4K3 w - -")->IsWhitePawnRunDecisive(SquareOf("e7")))
      << "the promotion square is taken and the rook is guarded by nothing White can win";
}

TEST(HeuristicChoice, EdgeKingFacedByTheWhiteKing) {
  // Black king on a5, white king on c5 two squares away, Black with a queen.
  TOwnedChessboard position = FENPosition("8/8/8/k1K5/8/8/8/1QB4q w - -");
  EXPECT_FALSE(position->PrefersAssertBlackKingSurrounded());
}

TEST(HeuristicChoice, BlackRookAndTheKnightsFork) {
  EXPECT_FALSE(FENPosition("8/8/8/1r1k4/8/8/8/4K1N1 w - -")->IsBlackRookClearOfKingAndForks())
      << "two files to the side on the king's rank";
  EXPECT_TRUE(FENPosition("8/8/8/3k4/r7/8/8/4K1N1 w - -")->IsBlackRookClearOfKingAndForks())
      << "three files and one rank away";
}

TEST(HeuristicChoice, WhiteKingStepsUncoveringCheck) {
  TSquare out[8];
  EXPECT_EQ(FENPosition("8/8/5k2/8/3K4/8/1B6/8 w - -")->ListWhiteKingStepsUncoveringCheck(out), 6);
  EXPECT_EQ(FENPosition("8/8/5k2/4n3/3K4/8/1B6/8 w - -")->ListWhiteKingStepsUncoveringCheck(out), 0)
      << "a black figure between the kings";
}

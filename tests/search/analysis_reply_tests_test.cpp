#include <gtest/gtest.h>

#include "board/search_data.h"
#include "support/positions.h"

// Tests over every black reply of the node analysis.

TEST(AnalysisReplyTests, NoReplyIsMetOnlyWhenBlackIsMated) {
  EXPECT_TRUE(FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - -", 8)->AreBlackRepliesMetByWinOrPromotion());
  EXPECT_FALSE(FENPosition("k7/2Q5/1K6/8/8/8/8/8 b - -", 8)->AreBlackRepliesMetByWinOrPromotion());
}

TEST(AnalysisReplyTests, WhitePromotesAfterTheCaptureOnTheSquare) {
  // After ...Rxc2 the a-pawn queens safely; after ...Rxa2 the rook holds a8.
  EXPECT_TRUE(FENPosition("4k3/P7/8/8/8/8/1rN5/7K b - -", 8)->DoesWhitePromoteAfterBlackTakesOn(SquareOf("c2")));
  EXPECT_FALSE(FENPosition("4k3/P7/8/8/8/8/Nr6/7K b - -", 8)->DoesWhitePromoteAfterBlackTakesOn(SquareOf("a2")));
  // No black move reaches the square: nothing to answer.
  EXPECT_TRUE(FENPosition("4k3/P7/8/8/8/8/Nr6/7K b - -", 8)->DoesWhitePromoteAfterBlackTakesOn(SquareOf("h8")));
}

TEST(AnalysisReplyTests, DecisiveCheckOnTheBlackKing) {
  EXPECT_TRUE(FENPosition("k7/1Q6/1K6/8/8/8/8/8 b - -", 8)->IsCheckOnBlackKingDecisive());   // mated
  EXPECT_FALSE(FENPosition("k7/1Q6/8/8/8/8/8/K7 b - -", 8)->IsCheckOnBlackKingDecisive());   // the king takes
  EXPECT_FALSE(FENPosition("k7/8/8/8/8/8/1Q6/K7 b - -", 8)->IsCheckOnBlackKingDecisive());   // no check
  // The rook can step between: not every evasion is a king move.
  EXPECT_FALSE(FENPosition("k6R/8/8/8/8/8/1r6/K7 b - -", 8)->IsCheckOnBlackKingDecisive());
}

/*
 * Runs Black's single-good-reply searches over small positions set up with 4 plies and compares
 * verdict and reply. The searches must agree on a table of king positions, then part ways where
 * the only move loses a pawn.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Black's single good reply: exactly one reply that keeps White from a
// quick mate.

TEST(SingleBlackGoodReply, Verdicts) {
  struct TCase {
    const char* fen;
    TSingleGoodReply expected;
    const char* why;
  };
  // Stalemate and a lone losing move differ: with no legal move the verdict is
  // SINGLE_GOOD_REPLY_NOT_FOUND, while NO_GOOD_REPLY needs a move that fails.
  const TCase cases[] = {
      {"7k/8/6K1/8/8/8/8/8 b - -", SINGLE_GOOD_REPLY_FOUND, "Kg8 is the only move and nothing mates"},
      {"7k/8/6K1/8/8/8/8/R7 b - -", NO_GOOD_REPLY, "Kg8 is the only move and Ra8 mates"},
      {"4k3/8/8/8/8/8/8/4K3 b - -", SINGLE_GOOD_REPLY_NOT_FOUND, "many good replies"},
      {"7k/5Q2/6K1/8/8/8/8/8 b - -", SINGLE_GOOD_REPLY_NOT_FOUND, "stalemate"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 4);
    TMove reply{};
    EXPECT_EQ(position->FindSingleBlackGoodReply(reply), c.expected) << c.why;
    TMove strictReply{};
    EXPECT_EQ(position->FindSingleBlackGoodReplyStrict(strictReply), c.expected) << c.why;
    TMove deepReply{};
    EXPECT_EQ(position->FindSingleBlackGoodReplyDeep(deepReply), c.expected) << c.why;
    TMove keptReply{};
    EXPECT_EQ(position->HasSingleBlackGoodReply(keptReply), c.expected == SINGLE_GOOD_REPLY_FOUND) << c.why;
    // The reply is compared only after a found verdict; for the others the test leaves its content
    // open.
    if (c.expected == SINGLE_GOOD_REPLY_FOUND) {
      EXPECT_EQ(MoveText(reply), "h8g8");
      EXPECT_EQ(MoveText(strictReply), "h8g8");
      EXPECT_EQ(MoveText(deepReply), "h8g8");
      EXPECT_EQ(MoveText(keptReply), "h8g8");
    }
  }
}

TEST(SingleBlackGoodReply, AReplyThatLosesItsFigureIsNotGoodWhenTheFigureMustBeKept) {
  // The black king is walled in; f5-f4 is the only move, no mate follows, and
  // the bishop takes the pawn.
  TOwnedChessboard position = FENPosition("k7/2K5/1P5B/5p2/8/8/8/8 b - -", 4);
  TMove reply{};
  EXPECT_EQ(position->FindSingleBlackGoodReplyDeep(reply), SINGLE_GOOD_REPLY_FOUND);
  EXPECT_EQ(MoveText(reply), "f5f4");
  // The table cannot show this difference, since its found reply is a king move and a king is
  // never captured.
  TMove keptReply{};
  EXPECT_FALSE(position->HasSingleBlackGoodReply(keptReply));
}

/*
 * Checks which white moves a king walk considers, when Black has a single reply, and that the
 * queen pattern test leaves the position as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/positions.h"

TEST(KingWalkMoves, ChecksAreAlwaysCandidates) {
  TOwnedChessboard position = FENPosition("7k/8/8/4N3/8/8/8/4K3 w - -", 5);
  TMove moves[MAX_SIDE_MOVES];
  const auto texts = MoveTexts(moves, position->GenerateWhiteKingWalkCandidates(moves));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "e5f7"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "e5g6"), texts.end());
}

TEST(KingWalkMoves, NoQuietMoveWithoutThreatOrMaterial) {
  // White has no check here and is behind, knight against rook.
  TOwnedChessboard position = FENPosition("r3k3/8/8/8/8/8/8/4K2N w - -", 5);
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(position->GenerateWhiteKingWalkCandidates(moves), 0);
}

TEST(KingWalkMoves, SingleSavingReply) {
  // Only h7-h6 keeps Ra8 from mating; the knight's moves do not.
  TOwnedChessboard single = FENPosition("7k/5K1p/8/7P/8/8/8/R6n b - -", 2);
  TMove reply{};
  ASSERT_TRUE(single->FindSingleBlackSavingReply(reply));
  EXPECT_EQ(MoveText(reply), "h7h6");
  // Without the pawn h5, h7-h5 saves as well.
  TOwnedChessboard two = FENPosition("7k/5K1p/8/8/8/8/8/R6n b - -", 2);
  // Either pawn move frees h7 for the king, so two replies save and the finder returns false.
  EXPECT_FALSE(two->FindSingleBlackSavingReply(reply));
}

TEST(KingWalkMoves, SingleReplyNearMate) {
  TMove reply{};
  // White's king covers g7 and g8 and the h5 pawn stops the double step, so h7-h6 is the one legal
  // move.
  TOwnedChessboard single = FENPosition("7k/5K1p/8/7P/8/8/8/R7 b - -", 2);
  ASSERT_TRUE(single->FindSingleBlackReplyNearMate(reply));
  EXPECT_EQ(MoveText(reply), "h7h6");
  // The knight adds legal moves, so this finder fails on the position where
  // FindSingleBlackSavingReply succeeds.
  TOwnedChessboard several = FENPosition("7k/5K1p/8/7P/8/8/8/R6n b - -", 2);
  EXPECT_FALSE(several->FindSingleBlackReplyNearMate(reply));
}

TEST(SingleQueenMatePattern, NeedsTwoBlackOfficersAndRestoresTheQueen) {
  TOwnedChessboard oneOfficer = FENPosition("4k3/8/8/8/8/8/8/3QK1n1 w - -");
  EXPECT_FALSE(oneOfficer->IsSingleQueenMatePattern_Ctl(0));
  TOwnedChessboard twoOfficers = FENPosition("4k3/8/8/8/8/8/8/3QK1nb w - -");
  TFigureCode before[64];
  std::copy(std::begin(twoOfficers->m_Board), std::end(twoOfficers->m_Board), before);
  // The verdict is ignored here: the board and the queen count must match their state before the
  // call.
  twoOfficers->IsSingleQueenMatePattern_Ctl(0);
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(twoOfficers->m_Board)));
  EXPECT_EQ(twoOfficers->m_aFigureCounts[FC_WHITE_QUEENS], 1);
}

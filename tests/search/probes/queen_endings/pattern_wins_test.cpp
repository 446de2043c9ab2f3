/*
 * Checks how Black's replies are scored and sorted, then runs the mate-in-two and pattern win
 * searches on positions with a lone white rook. Settings reach them through the position's search
 * data: a watched square for the reply scoring, and a key square without which the pattern
 * searches find nothing. The mate-in-two search leaves its move in that same data, while the depth
 * searches write theirs to the caller's argument.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The pattern win searches and the reply judgement they share with the
// queen searches.

TEST(PatternWins, AMatingBlackReplyScoresLowestAndComesFirst) {
  // Ne4-f2 mates the smothered white king.
  TOwnedChessboard position = FENPosition("1Q6/8/8/8/4n3/k7/6PP/6RK b - -", 9);
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*position, replies);
  const uint8_t legal = position->ScoreAndSortBlackReplies2(count, replies);
  // 255 means the scoring gave up on a strong reply and is no count of legal moves, so it must be
  // ruled out before the list is read.
  ASSERT_NE(legal, 255);
  EXPECT_GT(legal, 1);
  EXPECT_EQ(MoveText(replies[0]), "e4f2");
  EXPECT_EQ(replies[0].m_Priority, -128);
}

TEST(PatternWins, AReplyFromTheWatchedSquareIsStrongUnlessMatedAtOnce) {
  TOwnedChessboard position = FENPosition("1Q6/8/8/8/4n3/k7/6PP/6RK b - -", 9);
  position->m_pSearchData->m_sqKeySquareGuardPawn = TSquare(SquareOf("e4"));
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*position, replies);
  EXPECT_NE(position->ScoreAndSortBlackReplies(count, replies), 255) << "the queen searches watch no square";
  // With no watched square set, this call accepted the same position in the test above, so e4
  // alone brings the 255.
  EXPECT_EQ(position->ScoreAndSortBlackReplies2(count, replies), 255);
}

TEST(PatternWins, MateInTwoStoredWritesTheKeyMove) {
  // 1.Kg6 Kg8 2.Ra8 mate; there is no mate in one.
  TOwnedChessboard mate = FENPosition("7k/8/5K2/8/8/8/8/R7 w - -", 9);
  ASSERT_TRUE(mate->HasWhiteMateInTwoStored());
  TChessboard& child = PlyCopy(*mate);
  TMove key = mate->m_pSearchData->m_KeyMove;
  ASSERT_EQ(child.MakeWhiteMove(key), MM_MADE);
  // 1.Kf7 Kh7 2.Rh1 mates as well, so the key is judged by playing it on the copy, not by its
  // text.
  EXPECT_TRUE(child.IsEveryBlackReplyMatedWithinThreePlies()) << MoveText(key);
  TOwnedChessboard none = FENPosition("7k/8/8/8/8/8/8/R5K1 w - -", 9);
  EXPECT_FALSE(none->HasWhiteMateInTwoStored());
  TOwnedChessboard tooShort = FENPosition("7k/8/5K2/8/8/8/8/R7 w - -", 1);
  EXPECT_FALSE(tooShort->HasWhiteMateInTwoStored()) << "one ply holds no mate in two";
}

TEST(PatternWins, ForcedWinsByPatternsAndTheWatchSwitch) {
  // Ra8 mates at once: the helpless black king is a pattern win at level 1.
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/8/8/R7 w - -", 9);
  position->m_pSearchData->m_sqPatternKeySquare = int8_t(SquareOf("h8"));
  EXPECT_TRUE(position->CanWhiteForceWinByPatterns(1));
  EXPECT_TRUE(position->CanWhiteForceWinByPatterns2(2));
  // Ra8 still mates, but -1 switches both searches off.
  position->m_pSearchData->m_sqPatternKeySquare = -1;
  EXPECT_FALSE(position->CanWhiteForceWinByPatterns(1));
  EXPECT_FALSE(position->CanWhiteForceWinByPatterns2(2));
}

TEST(PatternWins, DepthSearchesFindTheFirstDepthAndItsMove) {
  TOwnedChessboard position = FENPosition("7k/8/6K1/8/8/8/8/R7 w - -", 9);
  EXPECT_EQ(position->m_pSearchData->m_sqPatternKeySquare, -1) << "no key square until one is set";
  TMove none{};
  EXPECT_EQ(position->FindPatternWinDepthShort(none), 0);
  position->m_pSearchData->m_sqPatternKeySquare = int8_t(SquareOf("h8"));
  TMove move{};
  EXPECT_EQ(position->FindPatternWinDepth(move), 1);
  EXPECT_EQ(MoveText(move), "a1a8");
  // Resetting the move makes each search prove that it writes a1a8 itself.
  move = TMove{};
  EXPECT_EQ(position->FindPatternWinDepthGuardPawnRule(move), 1);
  EXPECT_EQ(MoveText(move), "a1a8");
  move = TMove{};
  EXPECT_EQ(position->FindPatternWinDepthShort(move), 1);
  EXPECT_EQ(MoveText(move), "a1a8");
  EXPECT_TRUE(position->CanWhiteForcePatternWinExtended(4));
  // Without a key square nothing is searched and the move stays as it was.
  position->m_pSearchData->m_sqPatternKeySquare = -1;
  // No piece stands on h1, so a search could not produce this move by chance.
  const TMove untouched{TSquare(SquareOf("h1")), TSquare(SquareOf("h2")), 0, 0};
  move = untouched;
  EXPECT_EQ(position->FindPatternWinDepth(move), 0);
  EXPECT_EQ(position->FindPatternWinDepthShort(move), 0);
  EXPECT_TRUE(move.IsSameMove(untouched));
}

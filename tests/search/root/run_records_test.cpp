/*
 * Checks two small records used in solving at the root: a fixed-size list of key moves, and
 * analysed-position counts stored on the problem for a position. The count tests record 40 once,
 * then look it up with matching and differing arguments and read the problem's counters to see
 * what a hit or a miss adds.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/chessboard.h"
#include "problems/problem.h"
#include "search/root/solve_position.h"

TEST(FoundKeyMoves, ContainsComparesSquaresAndPromotedKind) {
  TFoundKeyMoves found;
  EXPECT_FALSE(found.Contains(TMove{12, 28, 0, 0}));
  EXPECT_TRUE(found.Append(TMove{12, 28, 0, 0}));
  EXPECT_TRUE(found.Append(TMove{52, 60, KNIGHT, 0}));
  EXPECT_TRUE(found.Contains(TMove{12, 28, 0, 33})) << "the priority byte is ignored";
  EXPECT_TRUE(found.Contains(TMove{52, 60, KNIGHT | 0x20, 0})) << "marks above the kind are ignored";
  EXPECT_FALSE(found.Contains(TMove{52, 60, QUEEN, 0}));
  // Two moves are already in, so this fills the remaining slots. Append does not refuse
  // duplicates: the same move is taken until CAPACITY is reached.
  for (int i = 2; i < TFoundKeyMoves::CAPACITY; ++i) EXPECT_TRUE(found.Append(TMove{0, 1, 0, 0}));
  EXPECT_FALSE(found.Append(TMove{0, 1, 0, 0})) << "full";
  EXPECT_EQ(found.m_nCount.load(), TFoundKeyMoves::CAPACITY);
}

TEST(RecordedNodeCounts, FoundUnderItsWordAndParametersOnly) {
  TProblem problem;
  TChessboard position;
  position.SetSquare(4, WHITE_KING);
  position.SetSquare(60, BLACK_KING);
  problem.RecordAnalysedCountForPosition(7, position, SH_KEEPKINGONTHEEDGE, 99, 40);
  problem.m_nAnalysedPositions = 0;
  EXPECT_FALSE(problem.AddRecordedNodeCountForPosition(7, position, SH_KEEPKINGONTHEEDGE, 98));
  EXPECT_FALSE(problem.AddRecordedNodeCountForPosition(7, position, SH_AREKINGSNEAR, 99));
  EXPECT_TRUE(problem.AddRecordedNodeCountForPosition(5, position, SH_KEEPKINGONTHEEDGE, 99)) << "plies not used";
  EXPECT_TRUE(problem.AddRecordedNodeCountForPosition(7, position, SH_KEEPKINGONTHEEDGE, 99));
  // Two lookups matched, so 40 was added twice to the counter zeroed above; the two misses before
  // them added nothing.
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), 80u);
  position.SetSquare(5, WHITE_ROOK);
  EXPECT_FALSE(problem.AddRecordedNodeCountForPosition(7, position, SH_KEEPKINGONTHEEDGE, 99));
}

// The twin of Black's-defence analysis adds the same count to both counters.
TEST(RecordedNodeCounts, AnalysedCountGoesToBothCounters) {
  TProblem problem;
  TChessboard position;
  position.SetSquare(4, WHITE_KING);
  position.SetSquare(60, BLACK_KING);
  problem.RecordAnalysedCountForPosition(7, position, SH_KEEPKINGONTHEEDGE, 99, 40);
  problem.m_nAnalysedPositions = 5;
  problem.m_nAnalysedPositionsRun = 7;
  EXPECT_FALSE(problem.AddRecordedAnalysedCountForPosition(7, position, 0, 0));
  EXPECT_TRUE(problem.AddRecordedAnalysedCountForPosition(7, position, SH_KEEPKINGONTHEEDGE, 99));
  // 5 + 40 and 7 + 40: the unequal starts show that each counter is raised by itself, and the miss
  // left both alone.
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), 45u);
  EXPECT_EQ(problem.m_nAnalysedPositionsRun.load(), 47u);
}

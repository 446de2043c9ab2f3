#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// Black's escapes after a white check evasion under the sea-snake heuristic.

TEST(SeaSnakeEscapes, AMoveTheMoveMakerJudgesHopelessForWhiteEscapesAtOnce) {
  // Kxb7 leaves White without mating material: an escape before any probe.
  TSearchProblem problem("k7/1R6/8/8/8/8/8/K7 b - - 0 1", 8);
  EXPECT_TRUE(problem.Root().HasBlackEscapeAfterCheckerTaken());
}

TEST(SeaSnakeEscapes, AMatingCheckLeavesNoEscapeWhateverTheMoveAsked) {
  TSearchProblem problem("k7/8/K7/8/8/8/8/7R w - - 0 1", 7);
  const int a8 = SquareOf("a8"), b8 = SquareOf("b8");
  EXPECT_TRUE(problem.Root().HasWhiteCheckLeavingOneEscape(a8, b8)) << "Rh8 mates";
}

TEST(SeaSnakeEscapes, MovesAvoidingMateAreKeptInOrder) {
  // Black's only move Kb8 is kept: no quick mate follows it (Rh8+ Kc7).
  TSearchProblem problem("k7/7R/K7/8/8/8/8/8 b - - 0 1", 6);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(problem.Root(), moves);
  const uint8_t kept = problem.Root().FilterBlackMovesAvoidingMate(moves, count);
  ASSERT_EQ(kept, 1);
  EXPECT_EQ(MoveText(moves[0]), "a8b8");
}

/*
 * Tests the search for figures attacking a square, which answers in two ways: a return code that
 * is CHECKER_NONE, the square of a single attacker or CHECKER_DOUBLE, and an optional list of file
 * and rank pairs with its count.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

TEST(Checkers, KingCountsInTheCodeButIsNotListed) {
  TChessboard board = MakePosition("Ka1 ke5 nc3");
  uint8_t attackers[32];
  uint64_t count = 0;
  EXPECT_EQ(board.FindBlackCheckersOfSquare(4, 3, attackers, &count), CHECKER_DOUBLE);  // e4: king and knight
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(attackers[0], 2);
  EXPECT_EQ(attackers[1], 2);
  count = 0;
  EXPECT_EQ(board.FindBlackCheckersOfSquare(5, 5, attackers, &count), SquareOf("e5"));  // f6: the king alone
  EXPECT_EQ(count, 0u);
  // Without a list the code is unchanged, but the count stays 0 although the knight still attacks
  // e4.
  EXPECT_EQ(board.FindBlackCheckersOfSquare(4, 3, nullptr, &count), CHECKER_DOUBLE);
  EXPECT_EQ(count, 0u);
}

TEST(Checkers, ListsAttackersInPawnKnightDiagonalLineOrder) {
  TChessboard board = MakePosition("Kh1 Rd1 Bb6 Nf3 Pc3 Pe3 ka8");
  uint8_t attackers[32];
  uint64_t count = 0;
  // Five attackers still give CHECKER_DOUBLE, so it means two or more.
  EXPECT_EQ(board.FindWhiteCheckersOfSquare(3, 3, attackers, &count), CHECKER_DOUBLE);  // d4
  ASSERT_EQ(count, 5u);
  const int expected[][2] = {{2, 2}, {4, 2}, {5, 2}, {1, 5}, {3, 0}};  // c3, e3, f3, b6, d1
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(attackers[2 * i], expected[i][0]);
    EXPECT_EQ(attackers[2 * i + 1], expected[i][1]);
  }
  EXPECT_EQ(board.FindWhiteCheckersOfSquare(4, 5, nullptr, nullptr), CHECKER_NONE);  // e6
}

/*
 * Checks the material counters on small hand-made positions, both those that take the stored
 * figure counts and those that look at the squares themselves.
 */
#include "board/material.h"

#include <gtest/gtest.h>

#include "support/positions.h"

TEST(Material, CountsOfEachSideLeaveTheKingsOut) {
  const TChessboard position = MakePosition("Ke1 Qd1 Ra1 Bc1 Nb1 Pe2 ke8 rh8 nb8 pa7 pb7");
  const uint8_t* counts = position.m_aFigureCounts;
  EXPECT_EQ(CountHeavyFigures(counts, WHITE), 2);
  EXPECT_EQ(CountMinorFigures(counts, WHITE), 2);
  EXPECT_EQ(CountWhiteOfficers(position), 4);
  EXPECT_EQ(CountFiguresBesidesKing(counts, WHITE), 5);
  EXPECT_EQ(CountHeavyFigures(counts, BLACK), 1);
  EXPECT_EQ(CountMinorFigures(counts, BLACK), 1);
  EXPECT_EQ(CountBlackOfficers(position), 2);
  EXPECT_EQ(CountFiguresBesidesKing(counts, BLACK), 4);
  EXPECT_EQ(CountFiguresBesidesKings(counts), 9);
  EXPECT_EQ(KingDistance(position), 7);
}

TEST(Material, MenAreReadFromTheSquaresWhileTheCountsLag) {
  TChessboard position = MakePosition("Ke1 Qd1 Pe2 ke8 pa7");
  EXPECT_EQ(CountMen(position), 5);
  EXPECT_EQ(CountMenBesidesKings(position), 3);
  // SetSquare changes the board and leaves m_aFigureCounts alone. CountMen therefore drops from 5
  // to 4, while CountWhiteOfficers still reports the lifted queen until the counts are brought up
  // to date.
  position.SetSquare(SquareOf("d1"), EMPTY);  // lifted, not uncounted
  EXPECT_EQ(CountMen(position), 4);
  EXPECT_EQ(CountMenBesidesKings(position), 2);
  EXPECT_EQ(CountWhiteOfficers(position), 1);
}

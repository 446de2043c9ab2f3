#include <gtest/gtest.h>

#include <algorithm>

#include "problems/problem.h"
#include "support/positions.h"

// The black king's safe route on the positions that show its rules.

TEST(BlackKingRoute, FirstStepBesideTheTarget) {
  TOwnedChessboard position = FENPosition("8/8/8/8/8/8/8/k6K w - -", 9);
  TSquare route[66];
  EXPECT_EQ(position->FindSafeBlackKingRouteFromSquare(SquareOf("a1"), SquareOf("c3"), route), 1);
  EXPECT_EQ(route[0], SquareOf("a1"));
  EXPECT_EQ(route[1], SquareOf("b2"));
}

TEST(BlackKingRoute, AttackedSquaresAndWalls) {
  TOwnedChessboard open = FENPosition("8/8/8/8/8/8/8/k6K w - -", 9);
  EXPECT_EQ(open->FindSafeBlackKingRouteFromSquare(SquareOf("a1"), SquareOf("a6"), nullptr), 4) << "a2 to a5 straight";
  // The rook holds the second rank: no way up.
  TOwnedChessboard held = FENPosition("8/8/8/8/8/8/7R/k6K w - -", 9);
  EXPECT_EQ(held->FindSafeBlackKingRouteFromSquare(SquareOf("a1"), SquareOf("a6"), nullptr), BLACK_KING_ROUTE_NONE);
}

TEST(BlackKingRoute, StoppedProblemGivesNoRoute) {
  TOwnedChessboard position = FENPosition("8/8/8/8/8/8/8/k6K w - -", 9);
  TProblem problem;
  position->m_pProblem = &problem;
  ASSERT_TRUE(problem.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
  EXPECT_EQ(position->FindSafeBlackKingRouteFromSquare(SquareOf("a1"), SquareOf("a6"), nullptr), BLACK_KING_ROUTE_NONE);
}

// The bishop c1 against the white king a3: b2 is reached but, next to the
// king and guarded by nothing black, not moved on from, so a1 costs a
// detour by c3; with the black king b1 guarding b2 the bishop goes through.
TEST(BlackBishopDistanceMap, SquaresBesideTheWhiteKing) {
  struct Case {
    const char* fen;
    int a1;
  } cases[] = {{"7k/8/8/8/8/K7/8/2b5 w - -", 3}, {"8/8/8/8/8/K7/8/1kb5 w - -", 2}};
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    int8_t distances[64];
    std::fill(std::begin(distances), std::end(distances), int8_t(-1));
    const int bishop = SquareOf("c1");
    distances[bishop] = 0;
    TSquareList64 frontier;
    frontier.AddUnique(TSquare(bishop));
    position->FillBlackBishopDistanceMap(distances, frontier, bishop);
    EXPECT_EQ(frontier.m_nCount, 0) << c.fen;
    EXPECT_EQ(distances[SquareOf("b2")], 1) << c.fen;
    EXPECT_EQ(distances[SquareOf("h6")], 1) << c.fen;
    EXPECT_EQ(distances[SquareOf("c3")], 2) << c.fen;
    EXPECT_EQ(distances[SquareOf("a1")], c.a1) << c.fen;
    EXPECT_EQ(distances[SquareOf("c2")], -1) << "a square of the other colour is never reached";
  }
}

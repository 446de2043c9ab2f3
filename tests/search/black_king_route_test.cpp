/*
 * Checks the step count and squares of the black king's route to a square beside its target, and
 * two cases without a route: a guarded rank and a stopped problem.
 */
#include <gtest/gtest.h>

#include "problems/problem.h"
#include "support/positions.h"

// The black king's safe route on the positions that show its rules.

TEST(BlackKingRoute, FirstStepBesideTheTarget) {
  TOwnedChessboard position = FENPosition("8/8/8/8/8/8/8/k6K w - -", 9);
  TSquare route[66];
  EXPECT_EQ(position->FindSafeBlackKingRouteFromSquare(SquareOf("a1"), SquareOf("c3"), route), 1);
  // The route begins with the king's own square, so one step fills two entries and the count 1 is
  // the last index.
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
  // The same squares give 4 steps in the test above, so the stop alone accounts for the missing
  // route.
  ASSERT_TRUE(problem.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
  EXPECT_EQ(position->FindSafeBlackKingRouteFromSquare(SquareOf("a1"), SquareOf("a6"), nullptr), BLACK_KING_ROUTE_NONE);
}

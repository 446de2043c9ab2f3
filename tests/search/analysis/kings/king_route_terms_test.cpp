#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

TEST(WhiteKingRoute, AStartBesideTheTargetStillStepsThroughASafeCandidate) {
  TSearchProblem problem("7k/8/8/8/8/8/8/4K3 w - - 0 1", 9);
  TSquare route[64];
  ASSERT_TRUE(problem.Root().FindWhiteKingRoute(SquareOf("e1"), SquareOf("e2"), route));
  EXPECT_EQ(route[0], SquareOf("e1"));
  EXPECT_EQ(route[1], SquareOf("e2"));
  EXPECT_EQ(route[2], SquareOf("e2"));
}

TEST(WhiteKingRoute, NoRouteWhenBlackHoldsEveryNeighbourOrTheWayIsForbidden) {
  // The queen on c2 covers a2, b1 and b2.
  TSearchProblem held("7k/8/8/8/8/8/2q5/K7 w - - 0 1", 9);
  EXPECT_FALSE(held.Root().FindWhiteKingRoute(SquareOf("a1"), SquareOf("h8")));
  TSearchProblem open("7k/8/8/8/8/8/8/K7 w - - 0 1", 9);
  TSquare route[64];
  ASSERT_TRUE(open.Root().FindWhiteKingRoute(SquareOf("a1"), SquareOf("a4"), route));
  TSquareList64 forbidden;
  for (const char* square : {"a2", "b2", "b1"}) forbidden.AddUnique(TSquare(SquareOf(square)));
  EXPECT_FALSE(open.Root().FindWhiteKingRoute(SquareOf("a1"), SquareOf("a4"), nullptr, &forbidden));
}

TEST(WhiteKingRoute, TheKingsWayToTheBlackKing) {
  TSearchProblem open("7k/8/8/8/8/3K4/8/8 w - - 0 1", 29);
  EXPECT_NE(open.Root().FindWhiteKingPathStepTowardBlackKing(), NO_SQUARE);
  // Boxed in by its own figures: no way at all, and lifting a far figure
  // never makes "no way" the lifted square.
  TSearchProblem boxed("8/8/8/8/8/5k2/PPP5/K1N4N w - - 0 1", 29);
  EXPECT_EQ(boxed.Root().FindWhiteKingPathStepTowardBlackKing(), NO_SQUARE);
  EXPECT_FALSE(boxed.Root().DoesFigureBlockWhiteKingPath(SquareOf("h1")));
  EXPECT_TRUE(boxed.Root().CanWhiteKingRouteWithFigureLifted(SquareOf("c1")));
  TMove opening{};
  ASSERT_TRUE(boxed.Root().FindWhiteFigureMoveOpeningKingPath(SquareOf("c1"), opening));
  EXPECT_EQ(opening.m_From, SquareOf("c1"));
}

TEST(KingZoneTerms, AKnightReachesTheZoneWithinDistanceThreeAndSumFive) {
  TSearchProblem across("4k3/8/1N6/8/8/8/8/K7 w - - 0 1", 9), farther("4k3/8/8/1N6/8/8/8/K7 w - - 0 1", 9);
  EXPECT_TRUE(across.Root().DoesWhiteFigureReachBlackKingZone(SquareOf("b6")));
  EXPECT_FALSE(farther.Root().DoesWhiteFigureReachBlackKingZone(SquareOf("b5")));
  // A rook's file toward the king stops at the first figure.
  TSearchProblem blocked("4k3/8/8/3p4/8/8/8/K2R4 w - - 0 1", 9), open("4k3/8/8/8/8/8/8/K2R4 w - - 0 1", 9);
  EXPECT_FALSE(blocked.Root().DoesWhiteFigureReachBlackKingZone(SquareOf("d1")));
  EXPECT_TRUE(open.Root().DoesWhiteFigureReachBlackKingZone(SquareOf("d1")));
}

TEST(KingZoneTerms, FiguresBesideTheBlackKing) {
  TSearchProblem both("7k/6pn/8/8/8/8/8/K7 w - - 0 1", 9), pawn("7k/6p1/8/8/8/8/8/K7 w - - 0 1", 9);
  EXPECT_EQ(both.Root().CountBlackOfficersBesideBlackKing(), 1);
  EXPECT_TRUE(both.Root().HasBlackFigureBesideBlackKing());
  EXPECT_EQ(pawn.Root().CountBlackOfficersBesideBlackKing(), 0);
  EXPECT_TRUE(pawn.Root().HasBlackFigureBesideBlackKing());
}

TEST(KingZoneTerms, AWhiteControlledSquareOfAnArea) {
  // The rook on a1 holds the first rank; beside the black king one control is not enough.
  TSearchProblem rook("7k/8/8/8/8/8/8/R6K w - - 0 1", 9);
  EXPECT_FALSE(rook.Root().HasWhiteControlledSquareInArea(3, 2, 0)) << "an empty area";
  TSearchProblem near("8/8/8/8/8/8/1k6/R6K w - - 0 1", 9);
  EXPECT_FALSE(near.Root().HasWhiteControlledSquareInArea(1, 2, 0));
  EXPECT_TRUE(near.Root().HasWhiteControlledSquareInArea(4, 5, 0));
}

TEST(LiftProbes, TheBlackBishopsDistanceToItsKingsZone) {
  TSearchProblem beside("4k3/3b4/8/8/8/8/8/K7 w - - 0 1", 9);
  EXPECT_EQ(beside.Root().GetBishopDistanceToBlackKingZone(SquareOf("d7")), 0);
  // The king's light zone squares hold black figures, the bishop is light.
  TSearchProblem shut("kn6/p7/8/4b3/8/8/8/K7 w - - 0 1", 9);
  EXPECT_EQ(shut.Root().GetBishopDistanceToBlackKingZone(SquareOf("e5")), 255);
  // With the knight on b8 lifted the bishop reaches b8 in one move.
  EXPECT_EQ(shut.Root().GetBishopDistanceToBlackKingZoneWithFigureLifted(SquareOf("e5"), SquareOf("b8")), 1);
  EXPECT_EQ(shut.Root().m_Board[SquareOf("b8")], BLACK_KNIGHT);
}

TEST(QueenManoeuvre, TheTargetReachedOrBlackWithoutRepliesSucceeds) {
  TSearchProblem problem("7k/8/8/8/8/8/Q7/7K w - - 0 1", 9);
  TChessboard& root = problem.Root();
  std::vector<TMoveLineNode> nodes;
  EXPECT_TRUE(root.SearchQueenManoeuvre(1, nodes, root.m_Board, true));
  EXPECT_TRUE(nodes.empty()) << "no move generated";
  // A white node without a queen and off its target fails.
  TBoardImage other{};
  TSearchProblem noQueen("7k/8/8/8/8/8/8/7K w - - 0 1", 9);
  EXPECT_FALSE(noQueen.Root().SearchQueenManoeuvre(1, nodes, other.data(), true));
  // Black to move and mated, or stalemated: a black node succeeds.
  for (const char* fen : {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
    TSearchProblem black(fen, 8);
    EXPECT_TRUE(black.Root().SearchQueenManoeuvreAllReplies(2, nodes, other.data(), true)) << fen;
  }
}

TEST(QueenManoeuvre, TakingAnUndefendedBlackQueenSucceedsAtTheLastPly) {
  TSearchProblem problem("7k/8/8/3q4/8/8/8/3Q3K w - - 0 1", 9);
  TBoardImage other{};
  std::vector<TMoveLineNode> nodes;
  ASSERT_TRUE(problem.Root().SearchQueenManoeuvre(1, nodes, other.data(), false));
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(MoveText(nodes[0].m_Move), "d1d5");
}

}  // namespace

#include <gtest/gtest.h>

#include <cstring>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// Mate, or a black figure driven back onto a square.

TEST(FigureOntoSquare, BudgetOneAllowsOnlyMateInOne) {
  // 1.Kb6 Kb8 2.Rh8#, but no mate in one.
  TOwnedChessboard position = FENPosition("k7/8/2K5/8/8/8/8/7R w - -", 3);
  EXPECT_FALSE(position->CanWhiteForceMateOrFigureOntoSquareDeeper(1, -1, -1));
  EXPECT_TRUE(position->CanWhiteForceMateOrFigureOntoSquareDeeper(3, -1, -1));
}

TEST(FigureOntoSquare, TheTrackedFigureOnTheGoalEndsTheLine) {
  // Every white move leaves the black king only Ka7: tracked from a8, it
  // reaches the goal a7 and the line is won without a mate.
  TSearchProblem problem("k7/2K5/8/8/8/8/7P/8 w - - 0 1", 7);
  TChessboard* position = &problem.Root();
  const int8_t a8 = int8_t(SquareOf("a8")), a7 = int8_t(SquareOf("a7"));
  EXPECT_TRUE(position->CanWhiteForceMateOrFigureOntoSquare(7, a8, a7));
  EXPECT_FALSE(position->CanWhiteForceMateOrFigureOntoSquare(7, a8, -1)) << "no goal: only a mate counts";
  EXPECT_FALSE(position->CanWhiteForceMateOrFigureOntoSquare(7, -1, a7)) << "nothing tracked";
}

TEST(MateTrackingBlackFigure, TheFigureBackOnTheStopSquareWinsTheLine) {
  TSearchProblem problem("k7/2K5/8/8/8/8/7P/8 w - - 0 1", 7);
  TChessboard& position = problem.Root();
  const int8_t a8 = int8_t(SquareOf("a8")), a7 = int8_t(SquareOf("a7"));
  EXPECT_TRUE(position.FindMateTrackingBlackFigure(7, a8, a7));
  EXPECT_FALSE(position.FindMateTrackingBlackFigure(7, a8, -1));
}

TEST(MateTrackingBlackFigure, TheThreatAtAnAncestorRebuildsTheLine) {
  // After 1.Rh7 Kb8 the ancestor (Black to move after Rh7) is asked: with a
  // black pass Rh8 mates. The line's ply slots are the same afterwards.
  TSearchProblem problem("k7/8/K7/8/8/8/8/7R w - - 0 1", 7);
  TChessboard& root = problem.Root();
  TChessboard& afterWhite = *Play(root, "h1h7").m_pChild;
  TChessboard& afterBlack = *Play(afterWhite, "a8b8").m_pChild;
  const TChessboard before = PlainCopyOf(afterBlack);
  EXPECT_TRUE(root.DoesWhiteThreatenMateAtAncestor(afterBlack, afterWhite));
  EXPECT_EQ(0, std::memcmp(&before.m_Board, &afterBlack.m_Board, sizeof(before.m_Board)));
  EXPECT_EQ(afterBlack.m_pParent, &afterWhite);
  EXPECT_EQ(MoveText(afterBlack.m_LastMove), "a8b8");
  // An ancestor in which White gives check answers false at once.
  TChessboard& checking = *Play(root, "h1h8").m_pChild;
  EXPECT_FALSE(root.DoesWhiteThreatenMateAtAncestor(checking, checking));
}

/*
 * Checks the bookkeeping a problem keeps while it is solved: the progress percentage, the solving
 * state, and the list of reported black moves, whose flags lie in a parallel container and must
 * move with it.
 */
#include <gtest/gtest.h>

#include "problems/problem.h"

TEST(ProblemSolvingOps, ProgressCountsRootMovesAgainstTriedSettings) {
  TProblem problem;
  problem.m_nProgressFactor = 10;  // root moves
  problem.AddTriedHeuristicSetting(0x84, 17);
  problem.AddTriedHeuristicSetting(0x84, 17);
  problem.AddTriedHeuristicSetting(0x04, 17);
  // The repeated pair counts once, so the whole is 10 root moves times 2 settings, and one
  // analysed move gives 1/20, or 5 percent.
  EXPECT_EQ(problem.m_nProgressTotal, 2u);
  problem.CountAnalysedRootMove();
  EXPECT_FLOAT_EQ(problem.m_fProgressPercent.load(), 5.0f);
  for (int move = 0; move < 30; ++move) problem.CountAnalysedRootMove();
  EXPECT_FLOAT_EQ(problem.m_fProgressPercent.load(), 100.0f) << "never more than the whole";
  problem.m_bAuxiliaryAnalysis = 1;
  problem.CountAnalysedRootMove();
  // 1 + 30 moves were counted before; the auxiliary analysis adds none.
  EXPECT_EQ(problem.m_nProgressDone.load(), 31u);
}

TEST(ProblemSolvingOps, RedirectIsClearedOnlyFromRedirect) {
  TProblem problem;
  problem.SetSolvingState(SOLVING_REDIRECT, 4);
  problem.ClearRedirect();
  // The second value, 4, survives the clearing.
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_RUN, 4}));
  problem.SetSolvingState(SOLVING_PAUSE, -1);
  problem.ClearRedirect();
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_PAUSE);
}

TEST(ProblemSolvingOps, ReportedBlackMovesKeepOneFlagEach) {
  TProblem problem;
  const TMove a{52, 36, 0, 0}, b{60, 61, 0, 0}, c{51, 43, 0, 0};
  problem.SetBlackMoveFlag(a, false);
  problem.SetBlackMoveFlag(b, true);
  problem.SetBlackMoveFlag(TMove{52, 36, 0x80, 3}, true);  // a again, marks ignored
  ASSERT_EQ(problem.GetReportedMoves().size(), 2u);
  EXPECT_TRUE(problem.GetMoveFlagContainer()[0]);

  problem.AddReportedMoveAtFront(b);
  // b is already listed, so adding it again changes nothing.
  EXPECT_EQ(problem.GetReportedMoves().size(), 2u);
  problem.AddReportedMoveAtFront(c);
  EXPECT_TRUE(problem.GetReportedMoves().front().IsSameMove(c));
  EXPECT_FALSE(problem.GetMoveFlagContainer().front());

  EXPECT_FALSE(problem.RemoveFlaggedBlackMove(c));  // its flag is clear
  // Removal needs a listed move with its flag set, so the second attempt fails and c and a remain.
  EXPECT_TRUE(problem.RemoveFlaggedBlackMove(b));
  EXPECT_FALSE(problem.RemoveFlaggedBlackMove(b));
  EXPECT_EQ(problem.GetReportedMoves().size(), 2u);
}

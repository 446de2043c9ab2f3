/*
 * Checks that two threads asking for the heuristics dialog at once get it one at a time, and that
 * an OK, result 1, holds until the next BeginSolve, while a cancel, result 2, does not. The time
 * the dialog was open goes into two global counters.
 */
#include "view/dialogs/heuristics_prompt.h"

#include <gtest/gtest.h>

#include <thread>

#include "board/chessboard.h"
#include "engine/run_state.h"
#include "platform/clock.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"

TEST(HeuristicsPrompt, OnePromptAtATimeAndAnOkHoldsForTheSolve) {
  TProblemCollection problems;
  ReadProblemFileText("UTF-8\n\n1 #2\n{\n\tFEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n}\n", problems);
  TProblem& problem = *problems.at(1);
  TChessboard* root = problem.PrepareForSolving(0);
  ASSERT_NE(root, nullptr);
  TManualClock clock(1000);
  THeuristicsPrompt prompt;
  std::atomic<int> open{0};
  std::atomic<int> mostOpen{0};
  std::atomic<int> shown{0};
  const THeuristicsPrompt::TShowDialog dialog = [&](TProblem& prompted, TChessboard&) {
    EXPECT_EQ(prompted.m_bHeuristicsDialogOpen.load(), 1);
    mostOpen = std::max(mostOpen.load(), ++open);
    ++shown;
    // Real time, which gives the other thread a chance to arrive while the dialog is open. The 500
    // ms credited below come from the manual clock alone, so the sleep does not blur them.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    clock.AdvanceMs(500);
    --open;
    return 1;
  };
  g_nExcludedSolvingTimeMs = 0;
  g_nTimeLimitAllowanceMs = 0;
  prompt.BeginSolve();
  std::thread second([&] { EXPECT_EQ(prompt.Prompt(problem, *root, dialog, clock), 1); });
  EXPECT_EQ(prompt.Prompt(problem, *root, dialog, clock), 1);
  second.join();
  EXPECT_EQ(mostOpen.load(), 1);
  EXPECT_EQ(shown.load(), 1);  // the second prompt took the confirmed heuristics
  EXPECT_EQ(g_nExcludedSolvingTimeMs.load(), 500u);
  EXPECT_EQ(g_nTimeLimitAllowanceMs.load(), 500u);
  EXPECT_EQ(problem.m_bHeuristicsDialogOpen.load(), 0);

  // A cancelled prompt confirms nothing: the next one asks again.
  prompt.BeginSolve();
  const THeuristicsPrompt::TShowDialog cancel = [&](TProblem&, TChessboard&) { return ++shown, 2; };
  EXPECT_EQ(prompt.Prompt(problem, *root, cancel, clock), 2);
  EXPECT_EQ(prompt.Prompt(problem, *root, dialog, clock), 1);
  EXPECT_EQ(shown.load(), 3);
  // The counters are global, so they go back to zero for the tests that follow.
  g_nExcludedSolvingTimeMs = 0;
  g_nTimeLimitAllowanceMs = 0;
}

/*
 * Two display texts are checked, the id block of a position and the list of a run's solve
 * settings. The main cases compare the whole text, so wording, order and line breaks are fixed
 * together; the variants look for single lines. Both texts depend on global settings, which the
 * tests set for themselves and restore.
 */
#include "view/info_texts.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/text/chessboard_id.h"
#include "problems/problem.h"
#include "support/scoped_setting.h"

namespace {

TEST(PositionIdText, PolishWordingOnlyForPolishAndTheFenOnlyWhenGiven) {
  TFigureCode squares[64] = {};
  squares[4] = WHITE_KING;
  squares[60] = BLACK_KING;
  const std::string id = TChessboardId(squares).ToAlphanum6();
  const int language = g_nLanguageId;
  // Language 1 gives the English wording and 0 the Polish. The ids come from TChessboardId itself,
  // so only the text around them is under test.
  g_nLanguageId = 1;
  EXPECT_EQ(PositionIdText(squares, "4k3/8/8/8/8/8/8/4K3"),
            " Id: " + id + "\n Id (as a unique file name): " + TChessboardId(squares).ToUniqueFileStem() +
                "\n FEN code: 4k3/8/8/8/8/8/8/4K3");
  g_nLanguageId = 0;
  // An empty FEN drops the whole FEN line together with the line break before it.
  EXPECT_EQ(PositionIdText(squares, ""),
            " Id: " + id + "\n Id (jako unikalna nazwa pliku): " + TChessboardId(squares).ToUniqueFileStem());
  g_nLanguageId = language;
}

TEST(SolveModesText, TheSettingsOfTheRun) {
  // Held at 0 because threads that help one another turn the scheduler line to off, as the last
  // test shows.
  const TScopedSetting noHelping(g_bHelpRunningFirstMoves, 0);
  TProblem problem;
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  problem.m_nOptions = ProblemOption::StopOn3Sol;
  problem.m_bSafeMode = 1;
  problem.m_shLookForQuickerMateDepth = 9;
  problem.m_nThreads = 2;
  problem.m_nRootThreads = 4;
  problem.m_nMultithreadingLevels = 3;
  problem.m_nSchedulerLevels = 2;
  problem.m_bCustomScheduler = 0;
  problem.m_sInitialHeuristics = "";
  // The numbers follow from the fields: depth 9 is shown as mate in (9 + 1) / 2 = 5. The 4 root
  // threads override the 2 set, and with two further levels of 2 they make 4 * 2 * 2 = 16. The
  // scheduler's 2 levels come after the 3 multithreading levels, hence moves 4 to 5.
  EXPECT_EQ(SolveModesText(problem),
            "* Search for no more than 3 solutions\n"
            "* Safe mode is on (implicit quick mode heuristics is off)\n"
            "* Custom depth of search for short mate: #5\n"
            "* Threads = 2 (but forced by engine to 4)\n"
            "* Multithreading levels = 3\n"
            "* Effective number of main threads = 16\n"
            "* Scheduler is on: moves from 4 to 5 are 'juggled' by scheduler\n"
            "* Custom scheduler is off\n"
            "* Initial set of heuristics: none");

  problem.m_nHybridBruteForcePhase = HYBRID_BRUTE_FORCE_PHASE;
  problem.m_bTwoWorkersOnDeeperLevels = 1;  // deeper levels split in two, not by the thread count
  // Splitting by the thread count would give 4 * 3 * 3 = 36; split in two, the deeper levels give
  // 4 * 2 * 2 = 16 again.
  problem.m_nThreads = 3;
  problem.m_nSchedulerLevels = 0;
  const std::string hybrid = SolveModesText(problem);
  EXPECT_TRUE(hybrid.starts_with("* Hybrid brute force - first heuristical search for single solution, then brute "
                                 "force search for dual(s)\n  - now running the second (brute force) phase"));
  EXPECT_NE(hybrid.find("* Effective number of main threads = 16\n* Scheduler is off\n"), std::string::npos);
}

TEST(SolveModesText, ThreadsThatHelpOneAnotherRunNoScheduler) {
  TProblem problem;
  problem.m_nThreads = 8;
  problem.m_nSchedulerLevels = 2;
  const TScopedSetting helping(g_bHelpRunningFirstMoves, 1);
  EXPECT_NE(SolveModesText(problem).find("* Scheduler is off\n"), std::string::npos);
  // A single thread has no other to help, so the scheduler stays on although the helping setting
  // is still 1.
  problem.m_nThreads = 1;
  EXPECT_NE(SolveModesText(problem).find("* Scheduler is on: "), std::string::npos);
}

}  // namespace

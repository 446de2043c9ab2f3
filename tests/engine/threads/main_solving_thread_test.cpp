#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program_log.h"
#include "app/settings.h"
#include "engine/run_state.h"
#include "engine/solving/solve_problem.h"
#include "engine/solving/solve_report.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads.h"
#include "engine/threads/engine_threads_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* DUAL_MATE_IN_2 = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1";  // Bd1-b3 and Bd1-h5
constexpr const char* NO_MATE_IN_1 = "1Q4n1/1K5B/1B2Pp2/1N3r2/2P1kN1p/1P1pPn2/3bpPP1/3Rq3 w - - 0 1";

class MainSolvingThread : public EngineThreadTest {
 protected:
  void SetUp() override {
    EngineThreadTest::SetUp();
    m_SavedLogPath = g_wsProgramLogPath;
    g_wsProgramLogPath = m_Directory.Path() / "program.log";
  }
  void TearDown() override {
    g_wsProgramLogPath = m_SavedLogPath;
    EngineThreadTest::TearDown();
  }
  void Run() {
    SetCurrentProblemRunning(true);
    EngineThreadProc(*m_pProblem);
  }
  std::string ProgramLog() const {
    std::ifstream file(g_wsProgramLogPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::filesystem::path m_SavedLogPath;
};

TEST_F(MainSolvingThread, StopOnDualTellsWhyAndPlaysTheFirstKey) {
  TProblem& problem = ShowProblem(DUAL_MATE_IN_2, 2, SOLVE_ALL_SOLUTIONS);
  problem.m_nOptions |= ProblemOption::StopOnDual;
  Run();
  EXPECT_EQ(m_Host.Messages(),
            std::vector<std::string>{"Mate search result: Search for solutions has been stopped after detection of dual."});
  const TChessboard* shown = g_pCurrentChessboard.load();
  ASSERT_EQ(shown->m_pParent, problem.GetStartChessboard()) << "the first key is on the board";
  EXPECT_EQ(shown->m_LastMove.m_From, MakeMove("d1b3").m_From);
  const std::string status = GetStatusText();
  EXPECT_EQ(status.substr(0, 4), "Bd1-") << status;
  EXPECT_NE(status.find(", Bd1-"), std::string::npos) << status;
  EXPECT_NE(status.find(" sec.)"), std::string::npos) << status;
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_EQ(g_bIsCurrentProblemRunningOrFinalizing, 0);
  EXPECT_EQ(g_nHighlightedSquare, NO_HIGHLIGHT);
  EXPECT_EQ(m_Clock.NowMs(), 1600u) << "two highlight pauses of 800 ms";
  EXPECT_NE(ProgramLog().find("Engine has completed: Bd1-"), std::string::npos);
}

TEST_F(MainSolvingThread, DuringRegressionTestsNoBoxAndAShortHighlight) {
  ShowProblem(DUAL_MATE_IN_2, 2, SOLVE_ALL_SOLUTIONS);
  g_bRegressionTestsPending = 1;
  Run();
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_EQ(m_Clock.NowMs(), 200u);
  EXPECT_EQ(GetStatusText().find("threat"), std::string::npos) << "no threats during regression tests";
}

TEST_F(MainSolvingThread, NoSolutionIsToldAndLogged) {
  ShowProblem(NO_MATE_IN_1, 1);
  Run();
  EXPECT_EQ(m_Host.Messages(), std::vector<std::string>{"Mate search result: Not found any solutions for #1"});
  EXPECT_EQ(GetStatusText().substr(0, 13), "no solution (");
  EXPECT_EQ(g_pCurrentChessboard.load(), m_pProblem->GetStartChessboard());
  EXPECT_NE(ProgramLog().find("Engine has completed: no solution"), std::string::npos);
}

TEST_F(MainSolvingThread, AStoppedRunWithoutKeyMoveNeitherLogsNorTells) {
  ShowProblem("8/8/8/7Q/2k4p/4P3/P6K/2N5 w - - 0 1", 5);
  g_bPromptHeuristicsBeforeStart = 1;
  m_Host.m_nPromptAnswer = 0;  // the user stops at the heuristics prompt
  Run();
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_EQ(ProgramLog(), "");
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 9) << "no move played";
  EXPECT_FALSE(IsCurrentProblemRunning());
}

TEST_F(MainSolvingThread, AWholeSolutionAsksForTheNextMove) {
  ShowProblem(DUAL_MATE_IN_2, 2);
  g_bShowWholeSolution = 1;
  Run();
  EXPECT_EQ(m_Host.StartRequests(), 1);
  EXPECT_EQ(m_Clock.NowMs(), 1700u) << "the next move 100 ms after the key";
}

TEST_F(MainSolvingThread, AnErrorIsShownAndEndsTheRun) {
  ShowProblem("8/8/8/8/8/8/8/K6k w - - 0 1", 2);
  m_pProblem->m_nType = PROBLEM_SELFMATE;
  Run();
  EXPECT_EQ(m_Host.Messages(),
            std::vector<std::string>{"An error occurred: Only mate problems (type=1) supported currently."});
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_EQ(GetStatusText(), "Stopped by an error at 0 %: nothing found");
}

// A run cut short reads as such: the status line (and the box of a time
// limit, which the user did not ask for) says how it ended, how far it came
// and what it had found, no box claims solutions, nothing is played and the
// log says the engine stopped. A first solution found is a whole answer,
// whatever stopped the run after it. The stop comes as late as it can: the
// search has found every key.
TEST_F(MainSolvingThread, AnUnfinishedRunSaysSoAndPlaysNothing) {
  struct TCase {
    const char* m_szName;
    uint8_t m_nMode;
    bool m_bTimeLimit;
    bool m_bInBackground;
    const char* m_szStatus;   // the status line begins so; empty: a complete answer
    const char* m_szMessage;  // the one box, begun so; empty: none
  } cases[] = {
      {"stopped", SOLVE_ALL_SOLUTIONS, false, false, "Stopped at ", ""},
      {"time limit", SOLVE_ALL_SOLUTIONS, true, false, "Solving time limit hit: 60 seconds, stopped at ",
       "Mate search result: Solving time limit hit: 60 seconds, stopped at "},
      {"stopped in the background", SOLVE_ALL_SOLUTIONS, false, true, "",
       "Thread solving problem 1 has been stopped.: Stopped at "},
      {"first solution found", SOLVE_SINGLE_SOLUTION, false, false, "", ""},
  };
  const uint32_t savedLimit = g_nSolvingTimeLimitSeconds.exchange(60);
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.m_szName);
    TProblem& problem = ShowProblem(DUAL_MATE_IN_2, 2, test.m_nMode);
    std::filesystem::remove(g_wsProgramLogPath);
    m_Host.m_fnOnClockStop = [&](int32_t) {
      StopAsTheUserDoes(problem);
      if (test.m_bTimeLimit) problem.m_bTimeLimitHit = 1;
      if (test.m_bInBackground) g_pCurrentProblem = nullptr;
    };
    SetStatusText("");
    const size_t messagesBefore = m_Host.Messages().size();
    Run();
    const std::vector<std::string> all = m_Host.Messages();
    const std::vector<std::string> messages(all.begin() + long(messagesBefore), all.end());
    const std::string status = GetStatusText();
    const bool bComplete = !*test.m_szStatus && !test.m_bInBackground;
    if (bComplete) {
      EXPECT_EQ(status.rfind("Bd1-", 0), 0u) << status;
      EXPECT_EQ(g_pCurrentChessboard.load()->m_pParent, problem.GetStartChessboard()) << "the key is played";
      EXPECT_NE(ProgramLog().find("Engine has completed: Bd1-"), std::string::npos);
    } else {
      if (*test.m_szStatus) {
        EXPECT_EQ(status.rfind(test.m_szStatus, 0), 0u) << status;
        EXPECT_NE(status.find(": found so far Bd1-"), std::string::npos) << status;
        EXPECT_NE(status.find(", Bd1-"), std::string::npos) << "both keys: " << status;
      }
      EXPECT_EQ(status.find("solution"), std::string::npos) << status;
      EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard()) << "nothing played";
      EXPECT_EQ(problem.m_pCurrentChessboard, problem.GetStartChessboard()) << "nothing played";
      EXPECT_NE(ProgramLog().find("Engine stopped: Bd1-"), std::string::npos) << ProgramLog();
    }
    ASSERT_EQ(messages.size(), *test.m_szMessage ? 1u : 0u);
    if (*test.m_szMessage) {
      EXPECT_EQ(messages[0].rfind(test.m_szMessage, 0), 0u) << messages[0];
      EXPECT_EQ(messages[0].find("solution"), std::string::npos) << messages[0];
    }
    EXPECT_FALSE(IsProblemRunning(problem.GetId(), false));
    if (!test.m_bInBackground) {
      EXPECT_EQ(g_bIsCurrentProblemRunningOrFinalizing, 0);
    }
  }
  g_nSolvingTimeLimitSeconds = savedLimit;
}

// Problems solved side by side keep their runs apart. A hybrid run that
// goes on after the window has moved to another problem shows the start of
// its brute-force phase on no board, and the time limit that ends the other
// problem's run does not end this one.
TEST_F(MainSolvingThread, ARunInTheBackgroundKeepsToItsOwnProblem) {
  const std::unique_ptr<TProblem> other = MakeFenProblem(NO_MATE_IN_1, 1);
  TProblem& problem = ShowProblem(DUAL_MATE_IN_2, 2, SOLVE_ALL_SOLUTIONS);
  problem.m_nOptions |= ProblemOption::HybridBruteForce;
  m_Host.m_fnOnClockStart = [&](int32_t) {
    g_pCurrentProblem = other.get();
    g_pCurrentChessboard = other->GetStartChessboard();
  };
  m_Host.m_fnOnClockStop = [&](int32_t) {
    StopAsTheUserDoes(problem);
    other->m_bTimeLimitHit = 1;  // as the other run's watchdog leaves it
  };
  Run();
  EXPECT_EQ(g_pCurrentChessboard.load(), other->GetStartChessboard());
  EXPECT_EQ(other->m_pCurrentChessboard, other->GetStartChessboard());
  const std::vector<std::string> messages = m_Host.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Thread solving problem 1 has been stopped.: Stopped at ", 0), 0u) << messages[0];
}

// A key that mates in fewer moves than asked is named with its length, on
// the status line and in the message of a problem that finished in the
// background; a key that needs every move is not.
TEST_F(MainSolvingThread, AShortKeyIsNamedWithItsLength) {
  for (const bool bInBackground : {false, true}) {
    SCOPED_TRACE(bInBackground ? "in the background" : "shown");
    TProblem& problem = ShowProblem(DUAL_MATE_IN_2, 3, SOLVE_ALL_SOLUTIONS);
    m_Host.m_fnOnClockStop = [&](int32_t) {
      if (bInBackground) g_pCurrentProblem = nullptr;
    };
    SetStatusText("");
    Run();
    const std::string text = bInBackground ? m_Host.Messages().back() : GetStatusText();
    for (const char* key : {"Bd1-h5 (#2)", "Bd1-b3 (#2)"}) EXPECT_NE(text.find(key), std::string::npos) << text;
    EXPECT_EQ(text.find("Be3-d4+ (#"), std::string::npos) << text;
    EXPECT_EQ(text.find("(#3)"), std::string::npos) << text;
    EXPECT_FALSE(IsProblemRunning(problem.GetId(), false));
  }
}

// The lengths are the run's: a stop (or the time limit) while they are
// searched ends it as it ends any run, and a first solution, whole whatever
// stopped the run after it, says that its length was left open. Never does
// the status line read as if the keys needed every move.
TEST_F(MainSolvingThread, AStopWhileTheLengthsAreSearchedIsTheRunsStop) {
  struct TCase {
    const char* m_szName;
    uint8_t m_nMode;
    bool m_bTimeLimit;
    const char* m_szStatus;  // the status line begins so; empty: the first solution
  } cases[] = {
      {"stopped", SOLVE_ALL_SOLUTIONS, false, "Stopped at "},
      {"time limit", SOLVE_ALL_SOLUTIONS, true, "Solving time limit hit: 60 seconds, stopped at "},
      {"first solution", SOLVE_SINGLE_SOLUTION, false, ""},
  };
  const TScopedSetting limit(g_nSolvingTimeLimitSeconds, 60);
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.m_szName);
    TProblem& problem = ShowProblem(DUAL_MATE_IN_2, 4, test.m_nMode);
    const TAtTheLengths atTheLengths(problem, [&](TProblem& stopped) {
      if (test.m_bTimeLimit)
        m_Clock.AdvanceMs(61000);  // past the limit, which ends the run at the next pass
      else
        StopAsTheUserDoes(stopped);
    });
    m_Host.m_fnOnRootPositionChanged = [](TProblem&) { TAtTheLengths::Install(); };
    SetStatusText("");
    Run();
    EXPECT_TRUE(atTheLengths.HasActed()) << "the lengths were searched";
    const std::string status = GetStatusText();
    const std::string keys = status.substr(0, status.find(" sec.)"));  // the threats name their lengths
    EXPECT_EQ(keys.find("(#"), std::string::npos) << status;
    if (*test.m_szStatus) {
      EXPECT_EQ(status.rfind(test.m_szStatus, 0), 0u) << status;
      EXPECT_NE(status.find(" %: found so far Bd1-"), std::string::npos) << status;
      if (test.m_bTimeLimit) {
        EXPECT_NE(status.find(" (61"), std::string::npos) << "the run's time: " << status;
      }
      EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard()) << "nothing played";
    } else {
      EXPECT_NE(status.find(" (length left open) ("), std::string::npos) << status;
      EXPECT_EQ(g_pCurrentChessboard.load()->m_pParent, problem.GetStartChessboard()) << "the key is played";
    }
    EXPECT_FALSE(IsProblemRunning(problem.GetId(), false));
  }
}

// The user stops the run while it is set up, before its search begins: the
// stop is kept, and the search never starts.
TEST_F(MainSolvingThread, AStopBeforeTheSearchBeginsIsKept) {
  TProblem& problem = ShowProblem(DUAL_MATE_IN_2, 2);
  int stops = 0;
  m_Host.m_fnOnClockStart = [&](int32_t) {
    ++stops;
    StopAsTheUserDoes(problem);
  };
  Run();
  ASSERT_EQ(stops, 1);
  const std::string status = GetStatusText();
  EXPECT_EQ(status.rfind("Stopped at 0 %: nothing found (", 0), 0u) << status;
  EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard()) << "nothing played";
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_EQ(ProgramLog(), "");
}

TEST(UnfinishedRunText, TellsHowTheRunEndedAndHowFarItCame) {
  const uint32_t savedLimit = g_nSolvingTimeLimitSeconds.exchange(30);
  const struct {
    TRunEnd m_End;
    float m_fPercent;
    const char* m_szFound;
    const char* m_szText;
  } cases[] = {
      {TRunEnd::Stopped, 44.7f, "Bd1-b3", "Stopped at 44 %: found so far Bd1-b3"},
      {TRunEnd::Stopped, 99.9f, "", "Stopped at 99 %: nothing found"},  // never 100 % when cut short
      {TRunEnd::Stopped, -1.0f, "", "Stopped at 0 %: nothing found"},
      {TRunEnd::TimeLimit, 3.0f, "", "Solving time limit hit: 30 seconds, stopped at 3 %: nothing found"},
      {TRunEnd::Error, 12.0f, "Bd1-b3, Bd1-h5", "Stopped by an error at 12 %: found so far Bd1-b3, Bd1-h5"},
  };
  for (const auto& test : cases) EXPECT_EQ(UnfinishedRunText(test.m_End, test.m_fPercent, test.m_szFound), test.m_szText);
  g_nSolvingTimeLimitSeconds = savedLimit;
}

TEST(StoredResultText, ShowsTheDateAndAForeignBuild) {
  TOwnedChessboard root = FENPosition(DUAL_MATE_IN_2, 3);
  const std::vector<TMove> keys{MakeMove("d1b3")};
  g_pCurrentChessboard = &*root;
  const std::pair<int32_t, std::string> cases[] = {
      {1004, "Bd1-b3 (2024-03-05, 14:07) (unproven); threat"},
      {1003, "Bd1-b3 (2024-03-05, 14:07, version: 1003) (unproven); threat"},
  };
  for (const auto& [build, text] : cases) {
    TSolvedProblemInfo info{20240305, 140759, build, 12};
    LogEngineResult(keys, info, "; threat", false, *root, LOG_MODE_PLAIN);
    EXPECT_EQ(GetStatusText(), text);
  }
  SetStatusText("");
  g_pCurrentChessboard = nullptr;
}

TEST(ThreatText, ListsTheThreatsByLength) {
  TChessboard::TThreatMap threats;
  threats[1] = {{MakeMove("a1a8"), "Qa1-a8"}};
  threats[3] = {{MakeMove("b1b8"), "Rb1-b8"}, {MakeMove("c1c8"), "Rc1-c8"}};
  std::string text = "Bd1-b3 (1 sec.)";
  GetThreatText(text, threats, true);
  EXPECT_EQ(text, "Bd1-b3 (1 sec.)Qa1-a8 (#1)Rb1-b8, Rc1-c8 (#2)") << "a text already begun takes no heading";
  std::string alone;
  GetThreatText(alone, threats, true);
  EXPECT_EQ(alone, "; threat: Qa1-a8 (#1)Rb1-b8, Rc1-c8 (#2)");
}

TEST(FoundSoFarText, NamesEachMoveOnceUntilEmptied) {
  GetFoundSoFarText(MakeMove("d1b3"), "Bd1-b3", 77, nullptr);
  GetFoundSoFarText(MakeMove("d1h5"), "Bd1-h5", 77, nullptr);
  GetFoundSoFarText(MakeMove("d1b3"), "Bd1-b3", 77, nullptr);
  EXPECT_EQ(GetFoundSoFarTextOf(77), "Solutions found so far: Bd1-b3, Bd1-h5");
  EXPECT_EQ(GetFoundSoFarMoves(77).size(), 2u);
  {
    TScopedSetting language(g_nLanguageId, 0);
    EXPECT_EQ(GetFoundSoFarTextOf(77), "Znalezione dotychczas rozwiązania: Bd1-b3, Bd1-h5") << "in the language chosen";
  }
  GetFoundSoFarText(TMove{}, "", 77, nullptr);
  EXPECT_EQ(GetFoundSoFarTextOf(77), "");
  EXPECT_TRUE(GetFoundSoFarMoves(77).empty());
}

}  // namespace

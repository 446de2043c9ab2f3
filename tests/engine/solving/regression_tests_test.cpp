// The regression test over a collection with the solving driver behind a
// seam: which runs it makes, what each run sees, what it leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "app/user_text.h"
#include "board/types.h"
#include "engine/run_state.h"
#include "engine/solving/regression.h"
#include "engine/solving_support.h"
#include "problems/problem_file_support.h"
#include "support/positions.h"

namespace {

using namespace ProblemOption;

constexpr const char* CP_03 = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1";  // #2, keys d1b3 d1h5
constexpr const char* MATE_IN_ONE = "7k/8/6K1/8/8/8/Q7/8 w - - 0 1";    // Qa2-a8
constexpr const char* CASTLING = "4k3/8/8/8/8/8/7Q/4K2R w - - 0 1";

// What one run of the test saw.
struct TSeenRun {
  int32_t m_nId;
  bool m_bMirrored;
  bool m_bMirrorRun;
  std::string m_sFen;
  std::string m_sDescription;
  std::string m_sAnswer;
  std::string m_sMainVariant;
};

std::string MoveListText(const TMoveList& moves) {
  std::string text;
  for (const TMove& move : moves) text += MoveText(move) + " ";
  return text;
}

std::string MainVariantText(TProblem& problem) {
  const TVariant* main = problem.FindMainVariant();
  if (!main) return "";
  std::string text;
  for (const TVariantMove& move : main->m_vMoves) text += MoveText(move.m_Move) + "/" + move.m_sText + " ";
  return text;
}

TSeenRun Snapshot(TProblem& problem) {
  return {problem.GetId(),          problem.m_bMirroredRun != 0, problem.m_bMirrorTestRun != 0,
          problem.GetStartChessboard()->GetFEN(true), problem.m_wsDescription, MoveListText(problem.m_vAnswer),
          MainVariantText(problem)};
}

class RegressionTests : public testing::Test {
 protected:
  void SetUp() override {
    m_nLichessLevels = g_shLichessLevels.exchange(-1);
    g_bRegressionTestsPending = 1;
  }
  void TearDown() override {
    g_shLichessLevels = m_nLichessLevels;
    g_bRegressionTestsPending = 0;
  }

  TProblem& Add(int32_t id, const char* fen, int moves, uint32_t options = 0) {
    TProblem& problem = *m_Problems.insert_or_assign(id, MakeFenProblem(fen, moves)).first->second;
    problem.m_nId = id;
    problem.m_nOptions |= options;
    return problem;
  }

  // Records every run and answers with the next verdict (Ok when they run out).
  TRegressionSolver Recorder(std::vector<TRunVerdict> verdicts = {}) {
    return [this, verdicts](TProblem& problem, const TSolveRequest& request) {
      EXPECT_TRUE(request.bRegression);
      m_vSeen.push_back(Snapshot(problem));
      const size_t index = m_vSeen.size() - 1;
      request.pReport->m_Verdict = index < verdicts.size() ? verdicts[index] : TRunVerdict::Ok;
    };
  }

  // The test over the problems with the solving driver itself, its search replaced.
  void RunWithSearch(const TSearchFunction& search) {
    RunRegressionTests(m_Problems, m_Options, m_Tally, [&](TProblem& solved, const TSolveRequest& request) {
      TSolveRequest withSearch = request;
      withSearch.fnSearch = search;
      solved.SolveProblem(withSearch);
    });
  }

  std::string ReadLog() {
    std::ifstream file(GetRegressionTestLogFileName());
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  TTempWorkingDirectory m_Directory;
  TProblemCollection m_Problems;
  TRegressionOptions m_Options;
  TRegressionTally m_Tally;
  std::vector<TSeenRun> m_vSeen;
  int16_t m_nLichessLevels = 0;
};

TEST_F(RegressionTests, ChoosesThePlainAndMirroredRunsOfEachProblem) {
  Add(1, MATE_IN_ONE, 1);
  Add(2, MATE_IN_ONE, 1, NoMirror);
  Add(3, MATE_IN_ONE, 1, MirrorOnly);
  Add(4, CASTLING, 1);
  Add(MAX_PROBLEM_ID, MATE_IN_ONE, 1);
  RunRegressionTests(m_Problems, m_Options, m_Tally, Recorder());
  std::vector<std::pair<int32_t, bool>> runs;
  for (const TSeenRun& run : m_vSeen) runs.emplace_back(run.m_nId, run.m_bMirrored);
  EXPECT_EQ(runs, (std::vector<std::pair<int32_t, bool>>{{1, false}, {1, true}, {2, false}, {3, true}, {4, false}}));
  EXPECT_EQ(m_Tally.m_nPassed, 5);
  EXPECT_EQ(g_bRegressionTestsPending, 0) << "the test is over";
  // The mirrored run castling left out is said and counted.
  EXPECT_EQ(m_Tally.m_nMirrorsSkipped, 1);
  EXPECT_NE(ReadLog().find("Test #4 M1 skipped (castling possibilities)\n"), std::string::npos) << ReadLog();

  m_vSeen.clear();
  m_Options.m_nMirrorRuns = 0;
  g_bRegressionTestsPending = 1;
  RunRegressionTests(m_Problems, m_Options, m_Tally, Recorder());
  EXPECT_EQ(m_vSeen.size(), 3u) << "without mirrored runs a MirrorOnly problem is not solved at all";
}

// With the window the test selects each problem there before its runs, as
// the user would; the scratch problem is never selected.
TEST_F(RegressionTests, TheWindowShowsEachProblemBeforeItsRuns) {
  struct TSelectingHost final : TRecordingHost {
    TSelectingHost() : TRecordingHost(TMessageAnswer::Ok) {}
    void NavigateToProblem(int32_t id) override { m_vSelected.push_back(id); }
    std::vector<int32_t> m_vSelected;
  } host;
  Add(1, MATE_IN_ONE, 1);
  Add(2, MATE_IN_ONE, 1, NoMirror);
  Add(MAX_PROBLEM_ID, MATE_IN_ONE, 1);
  m_Options.m_bWithWindow = true;
  std::vector<int32_t> selectedAtRun;
  RunRegressionTests(m_Problems, m_Options, m_Tally, [&](TProblem& problem, const TSolveRequest&) {
    selectedAtRun.push_back(host.m_vSelected.empty() ? -1 : host.m_vSelected.back());
    EXPECT_EQ(selectedAtRun.back(), problem.GetId());
  });
  EXPECT_EQ(selectedAtRun, (std::vector<int32_t>{1, 1, 2}));  // problem 1 also mirrored
  EXPECT_EQ(std::count(host.m_vSelected.begin(), host.m_vSelected.end(), MAX_PROBLEM_ID), 0);
}

// The window shows each problem it tests, which keeps it in use; once the
// next one is shown there, the one before rests again: a long test holds at
// most the problem shown and the one under test. A problem built before the
// test (the window had shown or changed it) stays built.
TEST_F(RegressionTests, EachProblemTheWindowShowedRestsAfterItsRuns) {
  std::string text = "UTF-8\n";
  for (int id = 1; id <= 4; ++id) text += std::to_string(id) + " #1\n{\nFEN: 7k/8/6K1/8/8/8/Q7/8\n}\n";
  ASSERT_EQ(ReadError(text, m_Problems), "");
  m_Problems.at(2)->m_wsDescription = "changed in the window";
  struct TShowingHost final : TRecordingHost {
    explicit TShowingHost(TProblemCollection& problems) : TRecordingHost(TMessageAnswer::Ok), m_Problems(problems) {}
    void NavigateToProblem(int32_t id) override { g_pCurrentProblem = &*m_Problems.at(id); }
    TProblemCollection& m_Problems;
  } host(m_Problems);
  m_Options.m_bWithWindow = true;
  std::vector<std::vector<int32_t>> builtAtRun;
  RunRegressionTests(m_Problems, m_Options, m_Tally, [&](TProblem& problem, const TSolveRequest&) {
    std::vector<int32_t> built;
    for (const auto& [id, entry] : m_Problems)
      if (entry.IsBuilt()) built.push_back(id);
    if (!problem.m_bMirrorTestRun) builtAtRun.push_back(built);
    if (problem.GetId() == 1) g_pSolvingProblem = &problem;  // as the checks' solve from the window leaves it
  });
  EXPECT_EQ(builtAtRun, (std::vector<std::vector<int32_t>>{{1, 2}, {2}, {2, 3}, {2, 4}}));
  EXPECT_FALSE(m_Problems.at(1).IsBuilt());
  EXPECT_TRUE(m_Problems.at(2).IsBuilt());
  EXPECT_EQ(m_Problems.at(2)->m_wsDescription, "changed in the window");
  EXPECT_FALSE(m_Problems.at(3).IsBuilt());
  EXPECT_TRUE(m_Problems.at(4).IsBuilt()) << "the window still shows it";
  EXPECT_EQ(g_pSolvingProblem.load(), nullptr) << "nothing points at a problem that rests";
  g_pCurrentProblem = nullptr;
}

TEST_F(RegressionTests, TheMirroredRunSeesAMirroredProblemThatIsRestoredExactly) {
  TProblem& problem = Add(7, CP_03, 2, Answer);
  problem.m_vAnswer = MoveListOf({"d1b3", "d1h5"});
  problem.m_wsDescription = "Martin Väth no. 1";
  TVariant main;
  main.m_wsName = MainVariantName();
  main.m_vMoves = {{MakeMove("d1b3"), "Bd1-b3", "key"}, {MakeMove("f6e5"), "Kf6-e5", ""}};
  problem.m_mapVariants[main.m_wsName] = main;
  const TSeenRun before = Snapshot(problem);

  RunRegressionTests(m_Problems, m_Options, m_Tally, Recorder());
  ASSERT_EQ(m_vSeen.size(), 2u);
  const TSeenRun& mirrored = m_vSeen[1];
  EXPECT_TRUE(mirrored.m_bMirrorRun);
  EXPECT_EQ(mirrored.m_sFen, "8/4Q3/2k5/8/8/1P1BP3/8/4B2K");
  EXPECT_EQ(mirrored.m_sAnswer, "e1g3 e1a5 ");
  EXPECT_EQ(mirrored.m_sDescription, "Mirror: Martin Väth no. 1");
  EXPECT_EQ(mirrored.m_sMainVariant, "e1g3/Be1-g3 c6d5/Kc6-d5 ");
  EXPECT_EQ(m_vSeen[0].m_sFen, before.m_sFen);

  const TSeenRun after = Snapshot(problem);
  EXPECT_EQ(after.m_sFen, before.m_sFen);
  EXPECT_EQ(after.m_sAnswer, before.m_sAnswer);
  EXPECT_EQ(after.m_sDescription, before.m_sDescription);
  EXPECT_EQ(after.m_sMainVariant, before.m_sMainVariant);
  EXPECT_EQ(problem.FindMainVariant()->m_vMoves[0].m_wsComment, "key");
  EXPECT_FALSE(after.m_bMirrored);
  EXPECT_FALSE(after.m_bMirrorRun);
}

// The tally of the console and of the window, in each language: what
// counts neither way is named only when there is some.
TEST(RegressionTally, NamesTheCountsThereAre) {
  const struct {
    TRegressionTally m_Tally;
    const char* m_szEnglish;
    const char* m_szPolish;
    const char* m_szUkrainian;
  } cases[] = {
      {{.m_nPassed = 63}, "63 passed, 0 failed", "63 zaliczone, 0 niezaliczone", "63 пройдено, 0 не пройдено"},
      {{.m_nPassed = 1, .m_nFailed = 1, .m_nErrors = 2, .m_nInterrupted = 3, .m_nMirrorsSkipped = 4},
       "1 passed, 3 failed, 3 interrupted, 4 mirrored run(s) skipped (castling)",
       "1 zaliczone, 3 niezaliczone, 3 przerwane, 4 pominięte przebiegi lustrzane (roszada)",
       "1 пройдено, 3 не пройдено, 3 перервано, 4 пропущено дзеркальних прогонів (рокіровка)"},
  };
  for (const auto& test : cases) {
    const TUserText text = InEveryLanguage([&test] { return TallyText(test.m_Tally); });
    EXPECT_EQ(text.In(1), test.m_szEnglish);
    EXPECT_EQ(text.In(0), test.m_szPolish);
    EXPECT_EQ(text.In(2), test.m_szUkrainian);
  }
}

TEST(MirroredVariant, StopsBeforeTheFirstCastling) {
  TVariant variant;
  variant.m_vMoves = {{MakeMove("a2a4"), "a2-a4", ""}, {MakeMove("e8g8"), "0-0", ""}, {MakeMove("h2h3"), "h2-h3", ""}};
  const TVariant mirrored = MirroredVariant(variant);
  ASSERT_EQ(mirrored.m_vMoves.size(), 1u);
  EXPECT_EQ(mirrored.m_vMoves[0].m_sText, "h2-h4");
  EXPECT_EQ(MoveText(mirrored.m_vMoves[0].m_Move), "h2h4");
}

TEST_F(RegressionTests, MissingPrecalculatedDataSkipsOrLowersTheTask) {
  Add(1, MATE_IN_ONE, 1).m_setRequires = {"Q"};
  TProblem& allSolutions = Add(2, MATE_IN_ONE, 1, AllSolutions);
  allSolutions.m_setAllSolutionsRequires = {"QR", "B"};
  m_Options.m_nMirrorRuns = 0;
  RunRegressionTests(m_Problems, m_Options, m_Tally, Recorder());
  ASSERT_EQ(m_vSeen.size(), 1u);
  EXPECT_EQ(m_vSeen[0].m_nId, 2);
  EXPECT_FALSE(allSolutions.m_nOptions & AllSolutions) << "solved for the first solution only";
  EXPECT_EQ(ReadLog(), "Requires clause not satisfied\nAllSolutionsRequires clause not satisfied\n");
}

TEST(BuildRequiredPositionType, PlacesTheFiguresFromA2) {
  TChessboard position;
  ASSERT_TRUE(BuildRequiredPositionType("QRp", position));
  EXPECT_EQ(position.GetFEN(true), "5K1k/8/8/8/8/8/QRp5/8");
  EXPECT_FALSE(BuildRequiredPositionType("X", position));
  EXPECT_FALSE(BuildRequiredPositionType("K", position)) << "a third king";
}

TEST_F(RegressionTests, CountsVerdictsAndErrorsAndRestoresAfterAnError) {
  Add(1, MATE_IN_ONE, 1);
  Add(2, CP_03, 2).m_wsDescription = "two keys";
  std::vector<std::string> errors;
  m_Options.m_fnReportError = [&](const TProblem& problem, const std::string& text) {
    errors.push_back(std::to_string(problem.GetId()) + " " + text);
  };
  int calls = 0;
  RunRegressionTests(m_Problems, m_Options, m_Tally, [&](TProblem& problem, const TSolveRequest& request) {
    ++calls;
    if (problem.m_bMirroredRun && problem.GetId() == 2) throw ChessException("Illegal number of kings.");
    request.pReport->m_Verdict = calls == 2 ? TRunVerdict::Failed : TRunVerdict::Ok;
  });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(m_Tally.m_nPassed, 2);
  EXPECT_EQ(m_Tally.m_nFailed, 1);
  EXPECT_EQ(m_Tally.m_nErrors, 1);
  EXPECT_EQ(errors, std::vector<std::string>{"2 Illegal number of kings."});
  EXPECT_EQ(m_Problems.at(2)->GetStartChessboard()->GetFEN(true), "8/3Q4/5k2/8/8/3PB1P1/8/K2B4");
  EXPECT_EQ(m_Problems.at(2)->m_wsDescription, "two keys");
}

// A start position the engine refuses fails its mirrored run as it fails
// the driver: one error line for the problem, the position as it was, and
// the test goes on.
TEST_F(RegressionTests, ARefusedPositionGetsOneErrorAndTheTestGoesOn) {
  TChessboard& refused = *Add(1, MATE_IN_ONE, 1, MirrorOnly).GetStartChessboard();
  refused.SetSquare(MakeSquare(1, 0), WHITE_PAWN);  // b1: a pawn on the first rank
  const std::string fen = refused.GetFEN(true);
  Add(2, MATE_IN_ONE, 1);
  Add(3, MATE_IN_ONE, 1);
  std::vector<std::string> errors;
  m_Options.m_fnReportError = [&](const TProblem& problem, const std::string& text) {
    errors.push_back(std::to_string(problem.GetId()) + " " + text);
  };
  std::vector<int32_t> runs;
  RunRegressionTests(m_Problems, m_Options, m_Tally, [&](TProblem& problem, const TSolveRequest& request) {
    runs.push_back(problem.GetId());
    if (problem.GetId() == 2) throw ChessException("Illegal number of kings.");
    request.pReport->m_Verdict = TRunVerdict::Ok;
  });
  EXPECT_EQ(runs, (std::vector<int32_t>{2, 3, 3})) << "no mirrored run after an error";
  EXPECT_EQ(errors, (std::vector<std::string>{"1 Pawns cannot occupy 1st nor 8th line of the chessboard.",
                                              "2 Illegal number of kings."}));
  EXPECT_EQ(m_Tally.m_nErrors, 2);
  EXPECT_EQ(m_Tally.m_nPassed, 2);
  EXPECT_EQ(m_Problems.at(1)->GetStartChessboard()->GetFEN(true), fen);
  EXPECT_EQ(m_Problems.at(1)->m_bMirroredRun, 0);
}

TEST_F(RegressionTests, AStopEndsTheTestAndTheShortTestLimitIsGivenBack) {
  Add(1, MATE_IN_ONE, 1);
  Add(2, MATE_IN_ONE, 1);
  m_Options.m_bShortTest = true;
  int calls = 0;
  RunRegressionTests(m_Problems, m_Options, m_Tally, [&](TProblem&, const TSolveRequest&) {
    ++calls;
    EXPECT_EQ(g_nSolvingTimeLimitSeconds, 64u);
    EXPECT_EQ(g_bRegressionsTestsProcPending, 1);
    g_bRegressionTestsPending = 0;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g_nSolvingTimeLimitSeconds, NO_SOLVING_TIME_LIMIT);
  EXPECT_EQ(g_bRegressionsTestsProcPending, 0);
}

// The driver itself behind the seam, with a search that tries every move
// for a mate in one: the mirrored run finds the mirrored key.
TEST_F(RegressionTests, TheDriverJudgesBothRunsAgainstTheAnswer) {
  TProblem& problem = Add(3, MATE_IN_ONE, 1, Answer);
  problem.m_vAnswer = MoveListOf({"a2a8"});
  const TSearchFunction mateInOne = [](TChessboard& root, uint16_t, TMoveList& keys, bool, std::atomic<uint8_t>*) {
    TMove moves[256];
    const int count = LegalMoves(root, true, moves);
    for (int i = 0; i < count; ++i) {
      TChessboard& after = root.CopyToNextPly();
      TMove move = moves[i];
      if (after.MakeWhiteMove(move) && after.IsCheckmate(false)) {
        keys.push_back(moves[i]);
        root.m_pProblem->AddSolutionKeyMove(moves[i]);
      }
    }
    return static_cast<int8_t>(keys.empty() ? 0 : 1);
  };
  RunWithSearch(mateInOne);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("Test #3 M0 ok ("), std::string::npos) << log;
  EXPECT_NE(log.find("Test #3 M1 ok ("), std::string::npos) << log;
  EXPECT_EQ(m_Tally.m_nPassed, 2);
  EXPECT_FALSE(problem.HasSolvingBoard()) << "the test leaves the problem at rest";
}

// A run whose final pass was switched off has proved no "no solution": the
// test never counts it as passed, and the next run starts without the mark.
TEST_F(RegressionTests, ANoSolutionWithoutTheFinalPassIsNeverPassed) {
  Add(4, MATE_IN_ONE, 1, Answer);  // expects no key at all
  int runs = 0;
  const TSearchFunction skipping = [&runs](TChessboard& root, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*) {
    if (runs++ == 0) root.m_pProblem->m_bFinalPassSkipped = 1;
    return int8_t{0};
  };
  RunWithSearch(skipping);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("Test #4 M0 failed: No solution (final pass skipped)\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Test #4 M1 ok ("), std::string::npos) << log;
  EXPECT_EQ(m_Tally.m_nFailed, 1);
  EXPECT_EQ(m_Tally.m_nPassed, 1);
}

}  // namespace

// The window's test runs a problem on the threads a solve from the window
// gives it: its log named physical cores on the setting's levels, where a
// solve of the same problem showed every core on one level.
TEST_F(RegressionTests, TheWindowsTestRunsOnTheThreadsOfASolveFromTheWindow) {
  struct TThreadsHost final : TRecordingHost {
    TThreadsHost() : TRecordingHost(TMessageAnswer::Ok) {}
    TThreadSetting ThreadSetting(uint16_t) override { return {.m_nThreads = 5, .m_nLevels = 2, .m_bUsersOwn = false}; }
  } host;
  TProblem& problem = Add(5, MATE_IN_ONE, 1, Answer);
  problem.m_vAnswer = MoveListOf({"a2a8"});
  m_Options.m_nMirrorRuns = 0;
  RunRegressionTests(m_Problems, m_Options, m_Tally, WindowRegressionSolver());
  const std::string log = ReadLog();
  EXPECT_NE(log.find("[SnglSolution,  5^2thrd(s)] Test #5 M0 ok ("), std::string::npos) << log;
}

// The solving driver around a scripted search: what it reports, how it
// negotiates the thread count, when it stops and what it records.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/settings.h"
#include "engine/run_state.h"
#include "engine/solving/regression.h"
#include "engine/solving/solve_problem.h"
#include "engine/solving_support.h"
#include "platform/clock.h"
#include "platform/scoped_value.h"
#include "registers/temporary/temp_register_capacity.h"
#include "search/threads/pass_driver.h"
#include "support/positions.h"

namespace {

constexpr const char* CP_03 = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1";  // #2, keys d1b3 d1h5

// One scripted answer of the search: its code and the keys it proves.
struct TStep {
  // In these scripts a negative code asks for that many threads (-4 for four), 127 leaves nothing
  // to report, 0 goes with no keys and 1 with keys found.
  int8_t m_nCode;
  std::vector<std::string> m_vKeys;
};

// Plays the steps in order (the last one again when they run out) and
// records how it was called.
class TScriptedSearch {
 public:
  // Keeps a reference to the problem, which must outlive this object. The steps must not be empty,
  // because Function() takes size() - 1 as the last index.
  TScriptedSearch(TProblem& problem, std::vector<TStep> steps) : m_Problem(problem), m_vSteps(std::move(steps)) {}

  // The returned function captures this object, so the object must stay in place and alive until
  // the solve that uses it is over.
  TSearchFunction Function() {
    return [this](TChessboard& root, uint16_t plies, TMoveList& keys, bool bNegotiate, std::atomic<uint8_t>*) {
      // The calls recorded so far give the index, so it is taken before this call is recorded.
      // With two steps, calls 0, 1 and 2 play steps 0, 1 and 1.
      const TStep& step = m_vSteps[std::min(m_vNegotiate.size(), m_vSteps.size() - 1)];
      m_vNegotiate.push_back(bNegotiate);
      // Read at call time, so a rerun records the count that was settled between the two searches.
      m_vThreads.push_back(m_Problem.m_nThreads);
      m_vRoots.push_back(&root);
      EXPECT_EQ(plies, m_Problem.m_nPlies);
      // Runs before the keys are delivered. Tests use it to move the clock, request a stop or look
      // at the problem in the middle of a run.
      if (m_fnDuring) m_fnDuring();
      for (const std::string& key : step.m_vKeys) {
        keys.push_back(MakeMove(key.c_str()));
        // A key goes both to the caller's list and to the problem's own record of solution keys.
        m_Problem.AddSolutionKeyMove(keys.back());
      }
      return step.m_nCode;
    };
  }

  TProblem& m_Problem;
  std::vector<TStep> m_vSteps;
  std::function<void()> m_fnDuring;
  std::vector<bool> m_vNegotiate;
  std::vector<int> m_vThreads;
  std::vector<TChessboard*> m_vRoots;
};

class SolveProblem : public ::testing::Test {
 protected:
  // No online queries in tests.
  void SetUp() override { m_nLichessLevels = g_shLichessLevels.exchange(-1); }
  // The setting is global to the process, so the value taken out in SetUp goes back for the tests
  // that follow.
  void TearDown() override { g_shLichessLevels = m_nLichessLevels; }

  // Points the request at the fixture's own members, which the tests read after the solve. A
  // second request in one test writes to the same members, so the report then tells of the later
  // run.
  TSolveRequest Request(TScriptedSearch& search) {
    TSolveRequest request;
    request.pnTimeMs = &timeMs;
    request.pReport = &report;
    request.pClock = &clock;
    request.pnExcludedMs = &excludedMs;
    request.pbTimeLimitHit = &timeLimitHit;
    request.fnSearch = search.Function();
    return request;
  }

  std::string ReadLog() {
    std::ifstream file(GetRegressionTestLogFileName());
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

  TTempWorkingDirectory directory;
  // Tests move this clock themselves, which makes the expected milliseconds exact; a run that does
  // not move it lasts 0 msec.
  TManualClock clock{5000};
  // Holds a value no run here produces, so a run that stores no time can be told from one that
  // took 0 msec.
  uint64_t timeMs = 999999;
  std::atomic<uint64_t> excludedMs{0};
  std::atomic<uint8_t> timeLimitHit{0};
  TRunReport report;
  int16_t m_nLichessLevels = 0;
};

}  // namespace

TEST_F(SolveProblem, ConsoleRunJudgesTheAnswerAndTimesTheSearch) {
  auto problem = MakeFenProblem(CP_03, 2, SOLVE_ALL_SOLUTIONS);
  problem->m_nOptions |= ProblemOption::Answer | ProblemOption::AllSolutions;
  problem->m_vAnswer = MoveListOf({"d1b3", "d1h5"});
  // The keys come in the opposite order to the answer, which must not matter to the verdict.
  TScriptedSearch search(*problem, {{1, {"d1h5", "d1b3"}}});
  search.m_fnDuring = [&] { clock.AdvanceMs(12); };
  const std::vector<TMove> keys = problem->SolveProblem(Request(search));

  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(report.m_sLine, "[AllSolutions,  1thrd(s)] Test #1 M0 ok (12 msec).\n");
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok);
  EXPECT_EQ(timeMs, 12u);
  EXPECT_EQ(problem->m_vKeyMovesFound.size(), 2u);
  ASSERT_NE(problem->m_pPositionAfterKeyMove, nullptr);
  // The position kept is the one after the first key found, d1h5, not after the first key of the
  // answer.
  EXPECT_EQ(problem->m_pPositionAfterKeyMove->m_LastMove.m_To, SquareOf("h5"));
  EXPECT_EQ(problem->m_pFoundKeyMoves, nullptr);  // the record went back with the pass
  // After the run the problem must be marked as at rest again.
  EXPECT_EQ(problem->m_bRunActive.load(), 0);
  EXPECT_EQ(problem->m_bIdle.load(), 1);
}

TEST_F(SolveProblem, ExcludedAndOnlineTimeLeaveTheSolvingTime) {
  auto problem = MakeFenProblem(CP_03, 2);
  TScriptedSearch search(*problem, {{0, {}}});
  search.m_fnDuring = [&] {
    clock.AdvanceMs(500);
    // 500 msec pass and 200 of them are excluded, so 300 are reported.
    excludedMs = 200;
  };
  problem->SolveProblem(Request(search));
  EXPECT_EQ(timeMs, 300u);
  EXPECT_EQ(report.m_sLine, "[SnglSolution,  1thrd(s)] Prob.#1 M0 No solution (300 msec).\n");
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Info);
}

TEST_F(SolveProblem, ConsoleAcceptsOneThreadCountChange) {
  auto problem = MakeFenProblem(CP_03, 2);
  // The third step must stay unplayed: were the second request granted, d1b3 would be found and
  // the key list would not be empty.
  TScriptedSearch search(*problem, {{-4, {}}, {-3, {}}, {1, {"d1b3"}}});
  const std::vector<TMove> keys = problem->SolveProblem(Request(search));

  // The first search asks for 4 threads; the rerun with 4 may ask nothing
  // more, and a request it makes anyway ends the search.
  ASSERT_EQ(search.m_vNegotiate.size(), 2u);
  EXPECT_TRUE(search.m_vNegotiate[0]);
  EXPECT_FALSE(search.m_vNegotiate[1]);
  EXPECT_EQ(search.m_vThreads[1], 4);
  EXPECT_NE(problem->GetMultithreadedRoot(), nullptr);
  // The rerun must start from the problem's present start board, so the recorded root is compared
  // with the pointer as it stands after the solve.
  EXPECT_EQ(search.m_vRoots[1], problem->m_pStartChessboard);
  EXPECT_TRUE(keys.empty());
  // The first 39 characters end inside "No solution": enough to show the new thread count and that
  // no key was found, without the time.
  EXPECT_EQ(report.m_sLine.substr(0, 39), "[SnglSolution,  4thrd(s)] Prob.#1 M0 No");
}

TEST_F(SolveProblem, WindowDeclineRerunsOnceWithTheSameCount) {
  TRecordingHost host(TMessageAnswer::No);
  auto problem = MakeFenProblem(CP_03, 2);
  // Marks the thread count as the user's own choice, which is what makes the window ask before
  // changing it.
  problem->m_bThreadsOfUser = true;
  TScriptedSearch search(*problem, {{-6, {}}, {1, {"d1b3"}}});
  // Both searches take 100 msec, so a time that also counted the declined one would be 200.
  search.m_fnDuring = [&] { clock.AdvanceMs(100); };
  TSolveRequest request = Request(search);
  request.bWithWindow = true;
  const std::vector<TMove> keys = problem->SolveProblem(request);

  ASSERT_EQ(host.m_vTexts.size(), 1u);
  EXPECT_EQ(host.m_vTexts[0], "Question: Engine wants to force a different number of threads (6). Do you accept it?");
  ASSERT_EQ(search.m_vNegotiate.size(), 2u);
  // After the answer, yes or no, the rerun may not ask again, so there is at most one question.
  EXPECT_FALSE(search.m_vNegotiate[1]);
  EXPECT_EQ(search.m_vThreads[1], 1);
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_EQ(timeMs, 100u);  // measured from the rerun's start
  EXPECT_EQ(report.m_Verdict, TRunVerdict::NotRun);  // a window shows the result itself
}

TEST_F(SolveProblem, WindowAcceptWithSeveralThreadsResizesTheRoot) {
  TRecordingHost host(TMessageAnswer::Yes);
  auto problem = MakeFenProblem(CP_03, 2);
  problem->m_bThreadsOfUser = true;
  // Starts with two threads, so the change goes from several threads to several, not from one as
  // in the console test.
  problem->SetThreadCount(2);
  TScriptedSearch search(*problem, {{-3, {}}, {0, {}}});
  TSolveRequest request = Request(search);
  request.bWithWindow = true;
  problem->SolveProblem(request);

  ASSERT_EQ(search.m_vThreads.size(), 2u);
  EXPECT_EQ(search.m_vThreads[1], 3);
  // The count from before the change, 2, stays readable after the problem has moved to 3.
  EXPECT_EQ(problem->GetPreviousThreadCount(), 2u);
  EXPECT_EQ(search.m_vRoots[0], search.m_vRoots[1]);  // the same start position, not rebuilt
}

// The window's defaults are no choice of the user's: the search takes the
// count it wants without a question.
TEST_F(SolveProblem, WindowDefaultThreadsChangeWithoutAQuestion) {
  // The host would answer No, so a rerun on 3 threads also proves that no answer was used.
  TRecordingHost host(TMessageAnswer::No);
  auto problem = MakeFenProblem(CP_03, 2);
  problem->SetThreadCount(2);
  TScriptedSearch search(*problem, {{-3, {}}, {0, {}}});
  TSolveRequest request = Request(search);
  request.bWithWindow = true;
  problem->SolveProblem(request);

  EXPECT_TRUE(host.m_vTexts.empty());
  ASSERT_EQ(search.m_vThreads.size(), 2u);
  EXPECT_EQ(search.m_vThreads[1], 3);
  EXPECT_FALSE(search.m_vNegotiate[1]);
}

TEST_F(SolveProblem, FixedThreadCountOrStopForAllAsksNothing) {
  auto problem = MakeFenProblem(CP_03, 2);
  // A count fixed by the option leaves nothing to negotiate, and the search is told so on its
  // first call. The -1 below lifts that again, so that the second part tests the stop alone.
  problem->m_nThreadsOption = 1;
  TScriptedSearch fixed(*problem, {{0, {}}});
  problem->SolveProblem(Request(fixed));
  EXPECT_FALSE(fixed.m_vNegotiate[0]);

  problem->m_nThreadsOption = -1;
  TScriptedSearch stopped(*problem, {{-4, {}}});
  // The search asks for 4 threads, but the stop has come by then: the request is dropped and no
  // second search starts.
  stopped.m_fnDuring = [&] { problem->StopAllSolving(); };
  problem->SolveProblem(Request(stopped));
  EXPECT_EQ(stopped.m_vNegotiate.size(), 1u);
}

TEST_F(SolveProblem, NothingToReportGivesNoLineNoTimeNoKeys) {
  auto problem = MakeFenProblem(CP_03, 2);
  // The search does deliver a key here; the code alone makes the driver drop it, together with the
  // line and the time.
  TScriptedSearch search(*problem, {{127, {"d1b3"}}});
  EXPECT_TRUE(problem->SolveProblem(Request(search)).empty());
  EXPECT_EQ(report.m_sLine, "");
  EXPECT_EQ(report.m_Verdict, TRunVerdict::NotRun);
  EXPECT_EQ(timeMs, 999999u);
}

TEST_F(SolveProblem, TimeLimitIsReportedAsSuch) {
  // The limit is global, so it is given back straight after the solve, before the expectations.
  g_nSolvingTimeLimitSeconds = 1;
  auto problem = MakeFenProblem(CP_03, 2);
  problem->m_nOptions |= ProblemOption::Answer;
  problem->m_vAnswer = MoveListOf({"d1b3"});
  TScriptedSearch search(*problem, {{0, {}}});
  search.m_fnDuring = [&] {
    // 1001 msec is just past the limit of one second. The search then waits until the stop has
    // really been set; if it returned at once, the run could end before the limit was noticed.
    clock.AdvanceMs(1001);
    while (problem->GetSolvingState().m_nState != SOLVING_STOP) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  problem->SolveProblem(Request(search));
  g_nSolvingTimeLimitSeconds = NO_SOLVING_TIME_LIMIT;

  EXPECT_EQ(report.m_sLine, "[SnglSolution,  1thrd(s)] Test #1 M0 failed: Solving time limit hit: 1 seconds\n");
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Failed);
  EXPECT_TRUE(report.m_bTimeLimitHit);
}

// What the engine cannot search never reaches the search: other types than
// directmates, a stipulation beyond the ply stack, material beyond the move
// lists (more than 9 queens and pawns of one colour).
TEST_F(SolveProblem, WhatTheEngineCannotSearchIsRefused) {
  struct TCase {
    const char* fen;
    uint8_t type;
    uint16_t plies;
    const char* message;
  };
  // A mate in n takes 2n - 1 plies, so 599 plies are #300 and two more are the next length with
  // White to mate. The last row has all eight pawns and a second queen, that is one promoted
  // figure and no lost pawn.
  const TCase cases[] = {
      {CP_03, PROBLEM_SELFMATE, 3, "Only mate problems (type=1) supported currently."},
      {CP_03, PROBLEM_MOVES_ONLY, 255, "Only mate problems (type=1) supported currently."},
      {CP_03, PROBLEM_DIRECTMATE, MAX_STIPULATION_PLIES + 2,
       "Stipulation too long: the engine searches at most 599 plies (#300)."},
      {"7k/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", PROBLEM_DIRECTMATE, 3,
       "More figures of one colour than a game can produce: the engine searches positions in which no side has "
       "more than 8 pawns or more promoted figures than lost pawns."},
  };
  for (const TCase& refused : cases) {
    auto problem = MakeFenProblem(refused.fen, 2);
    // The problem is built as a valid #2 and spoiled only afterwards, so the refusal comes from
    // the solve and not from the building.
    problem->m_nType = refused.type;
    problem->m_nPlies = refused.plies;
    TScriptedSearch search(*problem, {{1, {"d1b3"}}});
    try {
      problem->SolveProblem(Request(search));
      // Reached only when the solve did not throw, which is itself the failure.
      ADD_FAILURE() << refused.message;
    } catch (const ChessException& error) {
      EXPECT_EQ(error.Message(), refused.message);
    }
    // An empty call record proves that the refusal came before the search.
    EXPECT_TRUE(search.m_vNegotiate.empty()) << refused.message;
    EXPECT_EQ(report.m_Verdict, TRunVerdict::NotRun) << refused.message;
  }
}

// The window shows the refusal of a selfmate in a box: in the window's
// language.
TEST_F(SolveProblem, TheRefusalOfAnotherTypeSpeaksTheLanguageInForce) {
  // Language 5 has no text of its own here and gets the English one.
  const std::pair<int32_t, const char*> languages[] = {
      {0, "Obecnie obsługiwane są tylko problemy typu mat (type=1)."},
      {2, "Наразі підтримуються лише задачі на мат (type=1)."},
      {5, "Only mate problems (type=1) supported currently."},
  };
  for (const auto& [language, message] : languages) {
    // Sets the global language for one round of the loop and puts the old one back at its end.
    TScopedValue<std::atomic<int32_t>, int32_t> shown(g_nLanguageId, language);
    auto problem = MakeFenProblem(CP_03, 2);
    problem->m_nType = PROBLEM_SELFMATE;
    TScriptedSearch search(*problem, {{1, {"d1b3"}}});
    try {
      problem->SolveProblem(Request(search));
      ADD_FAILURE() << message;
    } catch (const ChessException& error) {
      EXPECT_EQ(error.Message(), message);
    }
    problem->m_nType = 3;  // no type a problem file gives: the board's title refuses it
    try {
      // The text is expected to throw before the failure is recorded. It throws a std::string, not
      // a ChessException, hence the different catch.
      ADD_FAILURE() << problem->GetStipulationText();
    } catch (const std::string& text) {
      EXPECT_EQ(text, message);
    }
  }
}

TEST_F(SolveProblem, RegressionRunLogsTheMirroredLineAndRestoresTheFlag) {
  auto problem = MakeFenProblem(CP_03, 2);
  problem->m_bMirroredRun = 1;
  problem->m_mapVariants["Main variant"].m_wsName = "Main variant";
  // The main variant's key gives the run something to be judged by, so the logged line says "Test"
  // and "ok".
  problem->m_mapVariants["Main variant"].m_vMoves.push_back({MakeMove("d1b3"), "Bd1-b3", ""});
  TScriptedSearch search(*problem, {{1, {"d1b3"}}});
  TSolveRequest request = Request(search);
  request.bRegression = true;
  problem->SolveProblem(request);
  EXPECT_EQ(problem->m_bMirroredRun, 1);
  EXPECT_EQ(ReadLog(), "[SnglSolution,  1thrd(s)] Test #1 M1 ok (0 msec).\n");

  // A false answer from the clock reset means the run no longer counts: the log must still hold
  // just the line of the first run.
  request.fnResetClock = [](int32_t) { return false; };  // tests stopped meanwhile
  problem->SolveProblem(request);
  EXPECT_EQ(ReadLog(), "[SnglSolution,  1thrd(s)] Test #1 M1 ok (0 msec).\n");
}

TEST_F(SolveProblem, RegisterSizedByStipulationAndKeptWhenPinned) {
  // Each row is plies, budget and expected capacity. The capacity grows at 15 and at 23 plies, but
  // the largest size also needs a budget above 8192: 23 plies with 8193 give 0x400000, with 8192
  // only 0x80000.
  const std::tuple<uint16_t, uint32_t, uint32_t> sizes[] = {
      {14, 100000, 0x4000},   {15, 100000, 0x80000}, {22, 100000, 0x80000},
      {23, 8193, 0x400000},  {23, 8192, 0x80000},   {40, 100000, 0x400000}};
  for (const auto& [plies, budget, capacity] : sizes)
    EXPECT_EQ(TempRegisterCapacity(plies, false, budget), capacity) << plies << " " << budget;
  // The second argument keeps the register at its smallest size, whatever the plies and the budget
  // would allow.
  EXPECT_EQ(TempRegisterCapacity(23, true, 100000), 0x4000u);

  auto problem = MakeFenProblem("8/8/8/8/8/4k3/8/5K1Q w - - 0 1", 8);  // 15 plies
  TChessboard& root = *problem->m_pStartChessboard;
  uint32_t recordsDuringSearch = 0;
  TScriptedSearch search(*problem, {{0, {}}});
  search.m_fnDuring = [&] {
    EXPECT_EQ(problem->m_tempRegister.m_nCapacity, 0x80000u);
    recordsDuringSearch = problem->m_tempRegister.GetCount();
  };
  // Solves the same problem twice. The records put in before the run survive to the search only
  // when a register file is named; otherwise the register must be empty by then.
  for (const std::string pinned : {"", "pinned.tmpReg"}) {
    problem->m_wsTmpRegFile = pinned;
    // Already the size the run will choose for 15 plies, so records cannot vanish merely through a
    // change of size.
    problem->m_tempRegister.Resize(0x80000, true);
    problem->KeepMatePosition(root, 3);
    problem->InsertKeptPositionsIntoTempRegister(root);
    // Without records before the run, an empty register during the search would prove nothing.
    ASSERT_GT(problem->m_tempRegister.GetCount(), 0u);
    problem->SolveProblem(Request(search));
    EXPECT_EQ(recordsDuringSearch > 0, !pinned.empty()) << pinned;
  }
}

TEST_F(SolveProblem, LongRunRecordsItsResultAndAStoredResultSkipsTheSearch) {
  auto problem = MakeFenProblem("8/8/8/8/8/4k3/8/5K1Q w - - 0 1", 7);  // 13 plies
  TScriptedSearch search(*problem, {{1, {"h1h8"}}});
  search.m_fnDuring = [&] {
    // Stands for a search that got as far as its exact pass; a scripted search does not set this
    // mark by itself.
    problem->m_bExactPassReached = 1;
    clock.AdvanceMs(40);
  };
  constexpr const char* MARK = "(rests on the solved-problems database)";
  problem->SolveProblem(Request(search));
  EXPECT_TRUE(problem->m_solvedProblemsRegister.HasBestResultSummary(13));
  EXPECT_EQ(report.m_sLine.find(MARK), std::string::npos) << report.m_sLine;

  auto again = MakeFenProblem("8/8/8/8/8/4k3/8/5K1Q w - - 0 1", 7);
  // Were this search called, it would find no key, so h1h8 below can come only from the stored
  // result.
  TScriptedSearch never(*again, {{0, {}}});
  TSolvedProblemInfo info;
  TSolveRequest request = Request(never);
  request.bUseStoredResults = true;
  request.pInfo = &info;
  const std::vector<TMove> keys = again->SolveProblem(request);
  EXPECT_TRUE(never.m_vNegotiate.empty());
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(keys[0].IsSameMove(MakeMove("h1h8")));
  // The time told is that of the first run, 40 msec, not the time it took to look the result up.
  EXPECT_EQ(info.m_nMs, 40);
  EXPECT_EQ(info.m_nBuild, 1004);
  EXPECT_NE(report.m_sLine.find(MARK), std::string::npos) << "the stored key was never searched: " << report.m_sLine;
}

TEST_F(SolveProblem, StoppedRunRecordsNothing) {
  auto problem = MakeFenProblem("8/8/8/8/8/4k3/8/5K1Q w - - 0 1", 7);
  TScriptedSearch search(*problem, {{0, {}}});
  search.m_fnDuring = [&] {
    // The exact pass counts as reached, as in the run above that was recorded, so the stop is what
    // keeps this result out.
    problem->m_bExactPassReached = 1;
    problem->StopAllSolving();
  };
  problem->SolveProblem(Request(search));
  EXPECT_FALSE(problem->m_solvedProblemsRegister.HasBestResultSummary(-1));
}

TEST_F(SolveProblem, HybridBruteForceRunsAHeuristicPhaseThenAnExactOne) {
  auto problem = MakeFenProblem(CP_03, 2);
  problem->m_nOptions |= ProblemOption::HybridBruteForce;
  std::vector<std::pair<int, uint8_t>> phases;  // (safe-mode byte, hybrid phase)
  TScriptedSearch search(*problem, {{1, {"d1h5"}}, {1, {"d1b3", "d1h5"}}});
  search.m_fnDuring = [&] {
    // The run record exists only while the run lasts: it must be there in both phases and gone
    // after the solve.
    const TRunOverrides* overrides = problem->GetSolvingRunRecord();
    ASSERT_NE(overrides, nullptr);
    phases.emplace_back(overrides->m_nDriverByte, problem->m_nHybridBruteForcePhase);
    EXPECT_EQ(problem->m_bSafeMode, 1);
    // Each phase takes 10 msec and the reported time is the sum, 20.
    clock.AdvanceMs(10);
  };
  // This test and the next call SolveCurrentProblem, not SolveProblem as the tests above do; it
  // plays both phases within one call.
  const std::vector<TMove> keys = problem->SolveCurrentProblem(Request(search));

  ASSERT_EQ(phases.size(), 2u);
  EXPECT_EQ(phases[0], (std::pair<int, uint8_t>{-1, HYBRID_HEURISTIC_PHASE}));
  EXPECT_EQ(phases[1], (std::pair<int, uint8_t>{1, HYBRID_BRUTE_FORCE_PHASE}));
  EXPECT_EQ(keys.size(), 2u);  // the exact phase's keys replace the first
  EXPECT_EQ(timeMs, 20u);
  // The problem was built without this mode; the hybrid run turns it on.
  EXPECT_TRUE(problem->m_nSolveMode & SOLVE_ALL_SOLUTIONS);
  EXPECT_EQ(problem->m_bBruteForceRun, 1);
  EXPECT_EQ(problem->GetSolvingRunRecord(), nullptr);
}

TEST_F(SolveProblem, StoppedHeuristicPhaseEndsTheBruteForceRun) {
  auto problem = MakeFenProblem(CP_03, 2);
  problem->m_nOptions |= ProblemOption::HybridBruteForce;
  TScriptedSearch search(*problem, {{0, {}}});
  search.m_fnDuring = [&] { problem->m_bStopRequested = 1; };
  problem->SolveCurrentProblem(Request(search));
  // Left to go on, the run would have called the search a second time for the exact phase.
  EXPECT_EQ(search.m_vNegotiate.size(), 1u);
}

// More than 9 pawns and queens of one colour are told before the run, which
// the user may then decline; the material check refuses such a position when
// the run goes on. Nine pawns alone are not told (the material check refuses
// them), nor is the material of a game.
TEST_F(SolveProblem, TooManyPawnsAndQueensOfOneColourAreToldFirst) {
  const std::string note =
      "Note: There are more than 9 queens and pawns of the same color. Program is able to properly handle only legal "
      "positions (in which no more than 218 moves are possible); otherwise its behaviour may be unpredictable.";
  const std::string materialError =
      "More figures of one colour than a game can produce: the engine searches positions in which no side has more "
      "than 8 pawns or more promoted figures than lost pawns.";
  struct TCase {
    const char* fen;
    bool bTold;
    bool bGameMaterial;
  };
  // The note counts queens and pawns together and needs more than 9: 9 + 1 and 8 + 2 are told, 9 +
  // 0 and 8 + 1 are not. The material check has its own rule, so nine pawns pass the first and
  // fail the second.
  const TCase cases[] = {
      {"7k/8/8/8/8/P7/PPPPPPPP/Q3K3 w - - 0 1", true, false},   // nine pawns and a queen
      {"7k/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", true, false},   // eight pawns and two queens
      {"qq2k3/pppppppp/8/8/8/8/8/4K3 w - - 0 1", true, false},  // Black's
      {"7k/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", false, false},   // nine pawns alone
      {"7k/8/8/8/8/8/PPPPPPPP/Q3K3 w - - 0 1", false, true},    // eight pawns and a queen
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.fen);
    const bool bGameMaterial = c.bGameMaterial;
    for (const TMessageAnswer answer : {TMessageAnswer::No, TMessageAnswer::Yes}) {
      TRecordingHost host(answer);
      auto problem = MakeFenProblem(c.fen, 2);
      TScriptedSearch search(*problem, {{0, {}}});
      TSolveRequest request = Request(search);
      request.bWithWindow = true;
      // Only a question that was asked can be declined; with no question the host's No has no
      // effect.
      const bool bDeclined = c.bTold && answer == TMessageAnswer::No;
      try {
        problem->SolveProblem(request);
        // A solve may return normally in two cases: the user declined, so the material was never
        // checked, or the material is that of a game.
        EXPECT_TRUE(bDeclined || bGameMaterial) << "the material check refuses the rest";
      } catch (const ChessException& error) {
        EXPECT_FALSE(bDeclined || bGameMaterial);
        EXPECT_EQ(error.Message(), materialError);
      }
      ASSERT_EQ(host.m_vTexts.size(), c.bTold ? 1u : 0u);
      if (c.bTold) {
        EXPECT_EQ(host.m_vTexts[0], "Question: " + note + "\nDo you want to continue anyway?");
      }
      EXPECT_EQ(search.m_vNegotiate.size(), bGameMaterial ? 1u : 0u) << "the search of a refused run never starts";
      // Declining leaves the problem with a stop requested, while accepting leads on to the check
      // without one.
      EXPECT_EQ(problem->m_bStopRequested.load(), bDeclined ? 1 : 0);
    }
  }

  // The console tells it on standard error and goes on to the material
  // check; the window's scratch problem (the largest id) is not asked about.
  auto problem = MakeFenProblem(cases[0].fen, 2);
  TScriptedSearch search(*problem, {{0, {}}});
  testing::internal::CaptureStderr();
  EXPECT_THROW(problem->SolveProblem(Request(search)), ChessException);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n" + note + "\n");
  TRecordingHost host(TMessageAnswer::No);
  // The host would answer No and end the run quietly, so the exception below shows that the
  // question was passed over and the material check reached.
  problem->m_nId = MAX_PROBLEM_ID;
  TSolveRequest request = Request(search);
  request.bWithWindow = true;
  EXPECT_THROW(problem->SolveProblem(request), ChessException);
  EXPECT_TRUE(host.m_vTexts.empty());
}

// The stop from outside (what Ctrl-C sets) stays in force to the end of the
// run: a search that sets the run going as it starts, after the stop came,
// is stopped all the same; a stop that comes before the search leaves it
// unstarted. Either run is reported as interrupted.
TEST_F(SolveProblem, AStopFromOutsideOutlastsTheStartOfTheSearch) {
  const auto waitForStop = [](const TProblem& problem) {
    // The deadline turns a lost stop into a failed expectation; without it the test would hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (problem.GetSolvingState() != TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  };
  for (const bool bBeforeTheSearch : {false, true}) {
    SCOPED_TRACE(bBeforeTheSearch ? "before the search" : "in the search");
    auto problem = MakeFenProblem(CP_03, 2);
    // True from the start in the second round, so the stop is in force before the search could
    // begin.
    std::atomic<bool> interrupt{bBeforeTheSearch};
    int searches = 0;
    TScriptedSearch search(*problem, {{0, {}}});
    TSolveRequest request = Request(search);
    request.pbInterrupt = &interrupt;
    request.pClock = nullptr;  // the stop's polls run on the system clock
    // Replaces the scripted function, because this search has to set the stop itself and then work
    // against it.
    request.fnSearch = [&](TChessboard&, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*) -> int8_t {
      ++searches;
      interrupt = true;
      EXPECT_TRUE(waitForStop(*problem));
      {
        std::lock_guard lock(problem->m_spinSolvingState);
        // Overwrites the stop that has just arrived with a running state, under the lock that
        // guards it. The second wait succeeds only if the outside stop is applied again.
        problem->StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);  // as the root of a search does
      }
      EXPECT_TRUE(waitForStop(*problem)) << "the stop was lost";
      return DRIVER_DONE;
    };
    SolveOnEngineThread(*problem, request);
    EXPECT_EQ(searches, bBeforeTheSearch ? 0 : 1);
    EXPECT_EQ(report.m_Verdict, TRunVerdict::Interrupted);
    // The first 48 characters end with "interrupted". The time after it comes from the system
    // clock and differs from run to run.
    EXPECT_EQ(report.m_sLine.substr(0, 48), "[SnglSolution,  1thrd(s)] Prob.#1 M0 interrupted");
  }
}

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <stdexcept>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "search/threads/pass_problem_support.h"
#include "search/nodes/node_control.h"
#include "support/legal_moves.h"
#include "support/positions.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

TEST(MultithreadedRoot, StartsAsAnEmptyRootWithItsOwnSearchDataAndCounts) {
  TMultithreadedRootChessboard root(6, 4);
  EXPECT_TRUE(std::all_of(root.m_Board.begin(), root.m_Board.end(), [](TFigureCode code) { return code == EMPTY; }));
  EXPECT_FALSE(root.m_WhiteKing.IsOnBoard());
  EXPECT_FALSE(root.m_BlackKing.IsOnBoard());
  EXPECT_EQ(root.m_pParent, nullptr);
  EXPECT_EQ(root.m_pProblem, nullptr);
  ASSERT_NE(root.m_pSearchData, nullptr);
  EXPECT_EQ(root.m_nThreads, 6);
  EXPECT_EQ(root.m_nProcessorCount, 4);
  EXPECT_EQ(root.m_nPreviousThreads, 0u);
  EXPECT_TRUE(root.m_RootMoves.empty() && root.m_vecMoveState.empty() && root.m_vecPassWorkers.empty());
  root.SetThreadCount(3);
  EXPECT_EQ(root.m_nThreads, 3);
  EXPECT_EQ(root.m_nPreviousThreads, 6u);
}

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";  // key f8g7, after which every reply is mated in one
constexpr const char* TWO_KEYS = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1";   // mate in 2: d1b3, d1h5
// Seventeen first moves against a king in the centre, none of them giving
// check or leaving Black at most one answer.
constexpr const char* QUIET_MINORS = "8/8/8/3k4/8/8/7P/B3K1N1 w - - 0 1";

// Scripted searches of first moves share these; each test sets them first.
std::atomic<int> g_nCalls{0};
std::atomic<int> g_nFinalPassCalls{0};
std::atomic<int> g_nStoppedWaits{0};
std::atomic<int> g_nHighestWorker{-1};
TMultithreadedRootChessboard* g_pRoot = nullptr;

void ResetScript() {
  g_nCalls = 0;
  g_nFinalPassCalls = 0;
  g_nStoppedWaits = 0;
  g_nHighestWorker = -1;
}

// Waits until the search is stopped for its thread (at most a minute);
// counts the waits that a stop ended.
int8_t WaitForStop(TChessboard& afterMove) {
  for (int i = 0; i < 60000; ++i) {
    if (IsStopMeantForThread(afterMove)) {
      ++g_nStoppedWaits;
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return 0;
}

int8_t NoMate(TChessboard& afterMove) {
  ++g_nCalls;
  int highest = g_nHighestWorker.load();
  const int id = afterMove.m_pSearchData->m_shWorkerId;
  while (id > highest && !g_nHighestWorker.compare_exchange_weak(highest, id)) {
  }
  return 0;
}

// Doubtful under the special heuristics, no mate in the final pass.
int8_t DoubtfulUntilFinalPass(TChessboard& afterMove) {
  ++g_nCalls;
  if (afterMove.m_pParent->m_nPass != 2) return -1;
  ++g_nFinalPassCalls;
  return 0;
}

// The first search finds every first move decided (as other threads would
// leave them), then, like every other search, runs until stopped.
int8_t DecideAllThenRunOn(TChessboard& afterMove) {
  if (g_nCalls++ == 0) {
    std::lock_guard lock(g_pRoot->m_csRoot);
    std::fill(g_pRoot->m_vecMoveState.begin(), g_pRoot->m_vecMoveState.end(), int8_t(0));
  }
  return WaitForStop(afterMove);
}

int8_t FirstFailsOthersRunOn(TChessboard& afterMove) {
  if (g_nCalls++ == 0) throw std::runtime_error("search failed");
  return WaitForStop(afterMove);
}

// The key f8g7 of MATE_IN_TWO is proved only once two threads search it
// (each waits for the other at most ten seconds); every other move is
// refuted at once.
int8_t KeyProvedByTwoThreads(TChessboard& afterMove) {
  if (MoveText(afterMove.m_LastMove) != "f8g7") return 0;
  ++g_nCalls;
  for (int i = 0; i < 10000 && g_nCalls.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 1;
}

// Moves the manual clock of the time-limit test past the limit, then runs
// until stopped.
TManualClock g_LimitClock;
int8_t PassTheTimeLimit(TChessboard& afterMove) {
  ++g_nCalls;
  g_LimitClock.AdvanceMs(60000);
  return WaitForStop(afterMove);
}

TEST(PassWorker, OwnsACopyOfTheRootWithItsOwnSearchData) {
  TPassProblem problem(MATE_IN_TWO, 7, 4);
  TMultithreadedRootChessboard& root = problem.Root();
  TPassWorker worker(root, 3, 4);
  TChessboard& copy = *worker.m_pBoard;
  EXPECT_EQ(copy.GetFEN(true), root.GetFEN(true));
  EXPECT_EQ(copy.m_nMoves, 7);
  ASSERT_NE(copy.m_pSearchData, nullptr);
  EXPECT_NE(copy.m_pSearchData, root.m_pSearchData);
  EXPECT_EQ(copy.m_pSearchData->m_pOwnerChessboard, &copy);
  EXPECT_EQ(copy.m_pSearchData->m_shWorkerId, 3);
  EXPECT_EQ(copy.m_pSearchData->m_nRootWorkers, 4);
  EXPECT_EQ(worker.m_pRoot, &root);
  EXPECT_EQ(worker.m_nResult.load(), PASS_WORKER_RUNNING);
  EXPECT_TRUE(worker.m_KeyMoves.empty());
}

TEST(PassDriver, PublicProblemsOfUpToThreeMovesWithFourThreads) {
  for (const TPublicProblem& entry : LoadPublicProblems(3)) {
    TPassProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1), 4);
    EXPECT_EQ(problem.SolveAllKeys(), std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()))
        << entry.m_sId;
  }
}

TEST(PassDriver, SolutionModeEndsWithTheFirstKey) {
  TPassProblem problem(TWO_KEYS, 3, 4);
  problem.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED;
  TMoveList keys;
  EXPECT_EQ(problem.Run(keys), 1);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(MoveText(keys[0]) == "d1b3" || MoveText(keys[0]) == "d1h5") << MoveText(keys[0]);
  // The run ended complete: the driver's own stop is lifted.
  EXPECT_EQ(problem.Problem().GetSolvingState().m_nState, SOLVING_RUN);
}

// Every move doubtful under the heuristics is taken once more, in the
// final pass, and decided there.
TEST(PassDriver, DoubtfulMovesAreDecidedInTheFinalPass) {
  ResetScript();
  TPassProblem problem(MATE_IN_TWO, 3, 3);
  TMoveList keys;
  EXPECT_EQ(problem.Run(keys, {&SystemClock(), &DoubtfulUntilFinalPass}), 0);
  TMultithreadedRootChessboard& root = problem.Root();
  TMove moves[MAX_SIDE_MOVES];
  const int legal = LegalMoves(root, true, moves);
  ASSERT_GT(legal, 0);
  // Every legal first move had both passes and was decided in the final one.
  // An illegal one is decided when made, in whichever pass takes it first;
  // one thread's first pass and another's final pass may both take it, so
  // it may count two passes without a search.
  const auto twice = std::count_if(root.m_vecMovePasses.begin(), root.m_vecMovePasses.end(),
                                   [](uint8_t passes) { return passes >= 2; });
  EXPECT_GE(twice, legal);
  EXPECT_EQ(std::count(root.m_vecMovePasses.begin(), root.m_vecMovePasses.end(), 1) + twice,
            std::ptrdiff_t(root.m_RootMoves.size()));
  EXPECT_EQ(root.m_vecMoveState, std::vector<int8_t>(root.m_RootMoves.size(), 0));
  EXPECT_EQ(root.m_vecMoveThreads, std::vector<uint8_t>(root.m_RootMoves.size(), 0));
  EXPECT_GE(g_nFinalPassCalls.load(), legal);
  EXPECT_GE(g_nCalls.load() - g_nFinalPassCalls.load(), legal);
  EXPECT_EQ(problem.Problem().m_nFinishedPassWorkers.load(), 3);
}

TEST(PassDriver, ThreadsAreCappedAtSixtyFourAndOneThreadRunsOneLevel) {
  ResetScript();
  TPassProblem problem(MATE_IN_TWO, 3, 4);
  problem.Root().SetThreadCount(100);
  TMoveList keys;
  problem.Run(keys, {&SystemClock(), &NoMate});
  EXPECT_EQ(problem.Problem().m_nFinishedPassWorkers.load(), 64);
  EXPECT_LE(g_nHighestWorker.load(), 63);

  problem.Root().SetThreadCount(1);
  problem.Problem().m_nMultithreadingLevels = 2;
  problem.Run(keys, {&SystemClock(), &NoMate});
  EXPECT_EQ(problem.Problem().m_nMultithreadingLevels, 1);
  EXPECT_EQ(problem.Problem().m_nFinishedPassWorkers.load(), 1);
}

// A key known before the threads start ends a solution run at once: after
// f8g7 every black reply is mated in one (a mate in three: the register
// and its probe are not asked below ten plies).
TEST(PassDriver, KnownKeyEndsASolutionRunWithoutThreads) {
  ResetScript();
  TPassProblem problem(MATE_IN_TWO, 5, 4);
  problem.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED;
  int callbacks = 0;
  problem.Problem().m_pfnProgress = [&](const TMove&, const std::string&, int32_t, const std::string*) { ++callbacks; };
  TScopedSetting clear(g_bClearRegisterOnStartSolving, 0);
  TMoveList keys;
  EXPECT_EQ(problem.Run(keys, {&SystemClock(), &NoMate}), 1);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(MoveText(keys[0]), "f8g7");
  EXPECT_EQ(g_nCalls.load(), 0);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(problem.Problem().m_nFinishedPassWorkers.load(), 0);
}

// Two threads prove the same first move, the second in its next pass: the
// key is one record, reported once.
TEST(PassDriver, AKeyTwoThreadsProveIsRecordedOnce) {
  ResetScript();
  TScopedSetting share(g_bLetAnalyzeTheSameMoveInTwoThreads, 1);
  TPassProblem problem(MATE_IN_TWO, 3, 2);
  // Two steps of relaxation, so that the second thread may join the move in
  // its next pass with special heuristics.
  TMultithreadedRootChessboard& root = problem.Root();
  root.m_SpecialHeuristics = SH_ONECOLORPLAYPOSSIBLE | SH_KEEPKINGNEARCORNER;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_bRelaxHeuristics = 1;
  std::map<std::string, int> reports;
  std::mutex reportsLock;
  problem.Problem().m_pfnProgress = [&](const TMove& move, const std::string& text, int32_t, const std::string*) {
    std::lock_guard lock(reportsLock);
    if (!text.empty()) ++reports[MoveText(move)];
  };
  TMoveList keys;
  EXPECT_EQ(problem.Run(keys, {&SystemClock(), &KeyProvedByTwoThreads}), 1);
  ASSERT_EQ(g_nCalls.load(), 2) << "both threads searched the key";
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(MoveText(keys[0]), "f8g7");
  EXPECT_EQ(reports, (std::map<std::string, int>{{"f8g7", 1}}));
  EXPECT_EQ(problem.Problem().m_vKeyMovesFound.size(), 1u);
  EXPECT_EQ(root.m_vecMoveThreads, std::vector<uint8_t>(root.m_RootMoves.size(), 0));
}

// All solutions: once every move is decided, threads still searching a
// move another thread decided are stopped.
TEST(PassDriver, AllDecidedStopsTheThreadsStillSearching) {
  ResetScript();
  TPassProblem problem(MATE_IN_TWO, 3, 4);
  g_pRoot = &problem.Root();
  TMoveList keys;
  EXPECT_EQ(problem.Run(keys, {&SystemClock(), &DecideAllThenRunOn}), 0);
  EXPECT_GE(g_nCalls.load(), 1);
  EXPECT_EQ(g_nStoppedWaits.load(), g_nCalls.load());
}

TEST(PassDriver, ErrorInOneThreadStopsTheOthersAndIsRethrown) {
  ResetScript();
  TPassProblem problem(MATE_IN_TWO, 3, 4);
  TMoveList keys;
  EXPECT_THROW(problem.Run(keys, {&SystemClock(), &FirstFailsOthersRunOn}), std::runtime_error);
  EXPECT_EQ(g_nStoppedWaits.load(), g_nCalls.load() - 1);
  EXPECT_EQ(problem.Problem().GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
  EXPECT_TRUE(keys.empty());
}

TEST(PassDriver, TimeLimitStopsTheRun) {
  ResetScript();
  g_LimitClock.SetMs(0);
  TScopedSetting limit(g_nSolvingTimeLimitSeconds, 5);
  TPassProblem problem(MATE_IN_TWO, 3, 2);
  problem.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED;
  std::atomic<uint8_t> timedOut{0};
  TMoveList keys;
  EXPECT_EQ(problem.Run(keys, {&g_LimitClock, &PassTheTimeLimit}, &timedOut), 0);
  EXPECT_EQ(timedOut.load(), 1);
  EXPECT_EQ(problem.Problem().m_bStopRequested.load(), 1);
  EXPECT_EQ(g_nStoppedWaits.load(), 2);
}

// Above 13 plies, with negotiation allowed, a run of two threads over many
// quiet first moves asks once for more threads before searching.
TEST(PassDriver, ThreadRequestComesOnceBeforeAnySearch) {
  ResetScript();
  TPassProblem problem(QUIET_MINORS, 15, 2);
  TMoveList keys;
  keys.m_bRefuseDuplicates = true;
  TMultithreadedRootChessboard& root = problem.Root();
  const TPassDriverOptions options{&SystemClock(), &NoMate};
  auto run = [&] { return RunPassDriver<0, 1>(root, 15, keys, true, nullptr, options); };
  EXPECT_EQ(run(), -3);
  EXPECT_EQ(g_nCalls.load(), 0);
  EXPECT_EQ(problem.Problem().m_bThreadChangeRequested.load(), 1);
  EXPECT_EQ(run(), 0);
  EXPECT_GT(g_nCalls.load(), 0);
}

}  // namespace

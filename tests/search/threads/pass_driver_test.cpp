#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "search/nodes/node_control.h"
#include "search/threads/pass_problem_support.h"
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
constexpr const char* EIGHT_KEYS = "k7/1pRN1p2/p3r2p/Q2N2p1/3PPP2/8/5P1P/R5K1 w - - 0 1";  // mate in 3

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

// The real search of a first move, noting the pass it ran in and whether
// special heuristics were in force.
struct TSeenSearch {
  uint8_t nPass;
  bool bHeuristics;
  std::string sMove;
};
std::mutex g_SeenPassesMutex;
std::vector<TSeenSearch> g_SeenPasses;
int8_t SearchNotingThePass(TChessboard& afterMove) {
  {
    std::lock_guard lock(g_SeenPassesMutex);
    g_SeenPasses.push_back(
        {afterMove.m_pParent->m_nPass, afterMove.m_SpecialHeuristics != 0, MoveText(afterMove.m_LastMove)});
  }
  return afterMove.FindMateBlackNode<NODE_KIND_SOLVING, 0>();
}

// No mate, once a thread has ended (at most ten seconds): the surplus thread
// of a pass over fewer moves than threads, which found no move of its own.
int8_t NoMateOnceAThreadEnded(TChessboard& afterMove) {
  ++g_nCalls;
  const TProblem& problem = *afterMove.m_pProblem;
  for (int i = 0; i < 10000 && problem.m_nFinishedPassWorkers.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 0;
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
// final pass, and decided there (a run for every key that keeps the early
// passes).
TEST(PassDriver, DoubtfulMovesAreDecidedInTheFinalPass) {
  ResetScript();
  TScopedSetting early(g_bEarlyPassesForEveryKey, 1);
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

// The first pass costs each move a scripted number of positions, counted
// by the thread that searches it; both passes note their order of taking.
std::mutex g_OrderLock;
std::vector<TMove> g_vecFirstPassOrder;
std::vector<std::string> g_vecFinalPassOrder;
uint64_t ScriptedPositions(const TMove& move) { return 1 + (move.m_From * 7 + move.m_To * 13) % 50; }

int8_t CostlyFirstPass(TChessboard& afterMove) {
  std::lock_guard lock(g_OrderLock);
  if (afterMove.m_pParent->m_nPass != 2) {
    afterMove.m_pProblem->m_nAnalysedPositions.fetch_add(ScriptedPositions(afterMove.m_LastMove));
    g_vecFirstPassOrder.push_back(afterMove.m_LastMove);
    return -1;
  }
  g_vecFinalPassOrder.push_back(MoveText(afterMove.m_LastMove));
  return 0;
}

// The final pass takes the moves in the order of the positions the first
// pass needed, most first (ties in list order); without the longest-first
// rule, in list order.
TEST(PassDriver, TheFinalPassTakesTheLongestMovesOfTheFirstPassFirst) {
  // An every-key run needs its early passes to have a pass before the final one.
  const TScopedSetting early(g_bEarlyPassesForEveryKey, 1);
  for (const bool bLongestFirst : {true, false}) {
    ResetScript();
    g_vecFirstPassOrder.clear();
    g_vecFinalPassOrder.clear();
    TScopedSetting longest(g_bLongestFirstMovesFirst, bLongestFirst ? 1 : 0);
    TPassProblem problem(MATE_IN_TWO, 3, 1);
    TMoveList keys;
    EXPECT_EQ(problem.Run(keys, {&SystemClock(), &CostlyFirstPass}), 0);
    std::vector<TMove> expected = g_vecFirstPassOrder;
    if (bLongestFirst)
      std::stable_sort(expected.begin(), expected.end(), [](const TMove& a, const TMove& b) {
        return ScriptedPositions(a) > ScriptedPositions(b);
      });
    std::vector<std::string> expectedText;
    for (const TMove& move : expected) expectedText.push_back(MoveText(move));
    ASSERT_GT(expectedText.size(), 3u);
    EXPECT_EQ(g_vecFinalPassOrder, expectedText) << (bLongestFirst ? "longest first" : "list order");
  }
}

// A run for every key searches each first move once, in the final pass
// without special heuristics, on one thread as on three; the early passes
// come back with EarlyPassesForEveryKey. A run for the first key of a
// problem shorter than FirstKeyEarlyPassesFromMoves starts with the final
// pass too and ends at its first key; a longer one keeps the early passes.
// The keys are the same every way.
TEST(PassDriver, ThePassOrderFollowsTheModeAndTheLength) {
  struct TCase {
    uint8_t nMode;
    uint8_t bEarlyPassesForEveryKey;
    uint8_t nFirstKeyEarlyPassesFrom;  // moves; the problem is a mate in two
    int nThreads;
  };
  constexpr uint8_t ALL = SOLVE_ALL_SOLUTIONS, FIRST = SOLVE_SINGLE_SOLUTION;
  const std::set<std::string> everyKey{"d1b3", "d1h5"};
  for (const TCase& test : {TCase{ALL, 0, 7, 1}, TCase{ALL, 0, 7, 3}, TCase{ALL, 1, 7, 1}, TCase{FIRST, 0, 7, 1},
                            TCase{FIRST, 0, 3, 3}, TCase{FIRST, 0, 2, 1}, TCase{FIRST, 0, 1, 3}}) {
    TScopedSetting early(g_bEarlyPassesForEveryKey, test.bEarlyPassesForEveryKey);
    TScopedSetting firstKey(g_nFirstKeyEarlyPassesFromMoves, test.nFirstKeyEarlyPassesFrom);
    TPassProblem problem(TWO_KEYS, 3, test.nThreads);
    problem.Problem().m_nSolveMode = test.nMode | SOLVE_MULTITHREADED;
    g_SeenPasses.clear();
    TMoveList keys;
    problem.Run(keys, {&SystemClock(), &SearchNotingThePass});
    const std::string label = std::to_string(test.nMode) + "/" + std::to_string(test.bEarlyPassesForEveryKey) + "/" +
                              std::to_string(test.nFirstKeyEarlyPassesFrom) + "/" + std::to_string(test.nThreads);
    ASSERT_FALSE(g_SeenPasses.empty()) << label;
    const bool bFinalPassAtOnce =
        test.nMode == ALL ? !test.bEarlyPassesForEveryKey : 2 < test.nFirstKeyEarlyPassesFrom;
    TMove moves[MAX_SIDE_MOVES];
    const size_t legal = size_t(LegalMoves(problem.Root(), true, moves));
    if (bFinalPassAtOnce) {
      EXPECT_TRUE(std::ranges::all_of(g_SeenPasses, [](const TSeenSearch& seen) {
        return seen.nPass == 2 && !seen.bHeuristics;
      })) << label;
      if (test.nMode == ALL) {
        EXPECT_EQ(g_SeenPasses.size(), legal) << label << ": each move once";
      }
    } else {
      EXPECT_EQ(g_SeenPasses.front().nPass, 1) << label;
    }
    std::set<std::string> found;
    for (const TMove& key : keys) found.insert(MoveText(key));
    if (test.nMode == ALL) {
      EXPECT_EQ(found, everyKey) << label;
      continue;
    }
    ASSERT_TRUE(found.size() == 1 && everyKey.contains(*found.begin())) << label;
    // One thread ends its run at the key it proves.
    if (bFinalPassAtOnce && test.nThreads == 1) {
      EXPECT_EQ(g_SeenPasses.back().sMove, *found.begin()) << label;
    }
  }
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

// The known-results step before the threads start runs on a register that
// holds an earlier run's results: a key it knows ends a solution run at once,
// without threads. On a fresh register it is left out (the threads search
// every move), unless KnownResultsOnEmptyRegister brings back the rule of
// every register not emptied for the run: after f8g7 of MATE_IN_TWO (a mate
// in three here) every black reply is mated in one.
TEST(PassDriver, KnownKeysEndASolutionRunWithoutThreadsOnlyWhereTheRegisterKnowsThem) {
  enum class TRegister : uint8_t { Fresh, FreshWithOldRule, OfAnEarlierRun };
  TPassProblem everyKey(MATE_IN_TWO, 5, 1);
  const std::set<std::string> keysOfMateInThree = everyKey.SolveAllKeys();
  ASSERT_TRUE(keysOfMateInThree.contains("f8g7"));
  const TScopedSetting clear(g_bClearRegisterOnStartSolving, 0);
  for (const TRegister kind : {TRegister::Fresh, TRegister::FreshWithOldRule, TRegister::OfAnEarlierRun}) {
    const TScopedSetting known(g_bKnownResultsOnEmptyRegister, kind == TRegister::FreshWithOldRule ? 1 : 0);
    TPassProblem problem(MATE_IN_TWO, 5, 4);
    if (kind == TRegister::OfAnEarlierRun) problem.SolveAllKeys();
    ResetScript();
    problem.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED;
    int callbacks = 0;
    problem.Problem().m_pfnProgress = [&](const TMove&, const std::string&, int32_t, const std::string*) {
      ++callbacks;
    };
    TMoveList keys;
    const int8_t result = problem.Run(keys, {&SystemClock(), &NoMate});
    const int label = int(kind);
    if (kind == TRegister::Fresh) {
      EXPECT_EQ(result, DRIVER_DONE) << "the scripted search finds no key";
      EXPECT_TRUE(keys.empty());
      EXPECT_GT(g_nCalls.load(), 0);
      continue;
    }
    EXPECT_EQ(result, DRIVER_KEY_FOUND) << label;
    ASSERT_EQ(keys.size(), 1u) << label;
    EXPECT_TRUE(keysOfMateInThree.contains(MoveText(keys[0]))) << MoveText(keys[0]);
    EXPECT_EQ(g_nCalls.load(), 0) << label;
    EXPECT_EQ(callbacks, 0) << label;
    EXPECT_EQ(problem.Problem().m_nFinishedPassWorkers.load(), 0) << label;
  }
}

// Every key of an earlier run is known at once to a run for every key on its
// register: the scripted search refutes every move it is asked about, so
// each key found comes from the register, and every key is found.
TEST(PassDriver, AnEarlierRunsRegisterGivesItsKeysExactly) {
  const TScopedSetting clear(g_bClearRegisterOnStartSolving, 0);
  TPassProblem problem(EIGHT_KEYS, 5, 4);
  const std::set<std::string> keys = problem.SolveAllKeys();
  ASSERT_EQ(keys.size(), 8u);
  ResetScript();
  TMoveList known;
  known.m_bRefuseDuplicates = true;
  problem.Run(known, {&SystemClock(), &NoMate});
  std::set<std::string> found;
  for (const TMove& key : known) found.insert(MoveText(key));
  EXPECT_EQ(found, keys);
  EXPECT_GT(g_nCalls.load(), 0) << "the other moves were searched";
}

// Two threads prove the same first move, the second in its next pass: the
// key is one record, reported once.
TEST(PassDriver, AKeyTwoThreadsProveIsRecordedOnce) {
  ResetScript();
  TScopedSetting share(g_bLetAnalyzeTheSameMoveInTwoThreads, 1);
  TScopedSetting early(g_bEarlyPassesForEveryKey, 1);
  TPassProblem problem(MATE_IN_TWO, 3, 2);
  // Two steps of relaxation, so that the second thread may join the move in
  // its next pass with special heuristics (kept in a run for every key by
  // EarlyPassesForEveryKey).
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

// Four threads in the final pass over the three moves of a lone king: the
// fourth takes a move another thread analyses and leaves it at once, not
// giving up a setting at the register as a catch-up does (which
// CatchUpInFinalPass brings back, and so do threads that outnumber the
// processors: the count of a setting in use goes down).
TEST(PassDriver, AThreadInTheFinalPassLeavesAMoveAnotherAnalysesAtOnce) {
  struct TCase {
    const char* m_szName;
    uint8_t m_bCatchUp;
    uint64_t m_nProcessors;
    bool m_bCaughtUp;
  };
  for (const TCase& c : {TCase{"left at once", 0, 8, false}, TCase{"catch-up", 1, 8, true},
                         TCase{"more threads than processors", 0, 2, true}}) {
    SCOPED_TRACE(c.m_szName);
    const TScopedProcessorCounts processors(c.m_nProcessors, c.m_nProcessors);
    const uint8_t catchUp = c.m_bCatchUp;
    ResetScript();
    TScopedSetting share(g_bLetAnalyzeTheSameMoveInTwoThreads, 1);
    TScopedSetting noHelping(g_bHelpRunningFirstMoves, 0);
    TScopedSetting rule(g_bCatchUpInFinalPass, catchUp);
    TPassProblem problem("k7/8/8/8/8/8/8/7K w - - 0 1", 3, 4);
    std::map<uint64_t, int32_t>& inUse = problem.Problem().m_tempRegister.m_mapUseCounts;
    inUse[SubRegisterKey(0, 0)] = 5;
    TMoveList keys;
    EXPECT_EQ(problem.Run(keys, {&SystemClock(), &NoMateOnceAThreadEnded}), 0);
    EXPECT_EQ(g_nCalls.load(), 3) << "each move searched once";
    // Each thread that joins a move still searched lowers the count once.
    if (c.m_bCaughtUp) {
      EXPECT_LT(inUse[SubRegisterKey(0, 0)], 5);
    } else {
      EXPECT_EQ(inUse[SubRegisterKey(0, 0)], 5);
    }
  }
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

/*
 * Tests the preparation that a TProblem goes through before a run and the bookkeeping done during
 * one. PrepareForSolving is driven with different options, requested values and run overrides, and
 * the tests then read the solve mode, thread count, levels and start board it leaves behind. Other
 * tests compare engine root moves with an expected list, where a mismatch stops the run and leaves
 * a failure text, and check how mate positions and analysed counts are kept. Several cases change
 * process-wide settings or the shown-board globals, so those are put back before the test ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <thread>
#include <utility>

#include "app/settings.h"
#include "problem_support.h"
#include "problems/problem.h"
#include "search/threads/pass_driver.h"
#include "support/scoped_setting.h"

namespace {

TMove M(const char* from, const char* to, uint8_t promotion = 0) {
  return TMove{static_cast<TSquare>(Sq(from)), static_cast<TSquare>(Sq(to)), promotion, 0};
}

// The list holds e2e4, d2d4 and g1f3 in that order, and the position in it gives the move number
// in a failure text. A fresh problem has no mirrored run, so the moves are compared as written
// unless a test switches it on.
class ExpectedMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TMove& move : {M("e2", "e4"), M("d2", "d4"), M("g1", "f3")}) problem.m_vExpectedSortWhiteMoves.Add(move);
  }
  TProblem problem;
};

TEST_F(ExpectedMoves, AgreeingOrderLeavesTheRunGoing) {
  const TMove engine[] = {M("e2", "e4"), M("d2", "d4"), M("g1", "f3"), M("c2", "c4")};
  problem.CheckExpectedSortWhiteMoves(engine, 4, nullptr);
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN);
  EXPECT_EQ(problem.GetExpectedSortWhiteMovesFailure(), "");
}

// Both engine moves agree, but the list has a third move with no counterpart, so the text names
// move 3 and the run is stopped for all owners. Reading the failure consumes it: the second call
// returns an empty text, and the entry at index 2 still compares equal to g1f3.
TEST_F(ExpectedMoves, FirstMoveBeyondTheKeptCountFailsOnce) {
  const TMove engine[] = {M("e2", "e4"), M("d2", "d4")};
  problem.CheckExpectedSortWhiteMoves(engine, 2, nullptr);
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
  EXPECT_EQ(problem.GetExpectedSortWhiteMovesFailure(), "ExpectedSortWhiteMoves failed: move 3");
  EXPECT_EQ(problem.GetExpectedSortWhiteMovesFailure(), "") << "the mark is taken off";
  EXPECT_TRUE(problem.m_vExpectedSortWhiteMoves[2].IsSameMove(M("g1", "f3")));
}

// Mirroring swaps files a to h and leaves ranks alone, so the expected e2e4, d2d4, g1f3 become
// d2d4, e2e4, b1c3. An unmirrored e2e4 therefore already fails at move 1, where d2d4 is wanted.
TEST_F(ExpectedMoves, MirroredRunComparesMirroredFiles) {
  problem.m_bMirroredRun = 1;
  const TMove engine[] = {M("d2", "d4"), M("e2", "e4"), M("b1", "c3")};
  problem.CheckExpectedSortWhiteMoves(engine, 3, nullptr);
  EXPECT_EQ(problem.GetExpectedSortWhiteMovesFailure(), "");
  const TMove unmirrored[] = {M("e2", "e4")};
  problem.CheckExpectedSortWhiteMoves(unmirrored, 1, nullptr);
  EXPECT_EQ(problem.GetExpectedSortWhiteMovesFailure(), "ExpectedSortWhiteMoves failed: move 1");
}

TEST(ExpectedMovesOnly, StopsAtTheFirstCheckEvenWithoutExpectedMoves) {
  TProblem problem;
  problem.m_nOptions = ProblemOption::ExpectedSortWhiteMoves | ProblemOption::ExpectedSortWhiteMovesOnly;
  const TMove engine[] = {M("e2", "e4")};
  problem.CheckExpectedSortWhiteMoves(engine, 1, problem.GetStartChessboard());
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
}

// Three sources of the level count are tried in turn. An option of 0 gives 0 levels and turns the
// custom scheduler off, -1 falls back to the global setting and leaves the switch as it was, and
// an override of 2 wins over the option and turns the switch on.
TEST(PrepareForSolving, EmptiesTheRunCachesAndTakesTheSchedulerLevels) {
  TProblem problem;
  problem.m_mapRunSquares[3] = {};
  problem.m_setRootMoveFilter.insert(M("e2", "e4"));
  problem.m_pZugzwangMap->emplace(TZugzwangKey{4, 4, 0}, TZugzwangEntry{});
  problem.m_bCustomScheduler = 1;
  problem.m_shSchedulerLevelsOption = 0;
  problem.PrepareForSolving(0);
  EXPECT_TRUE(problem.m_mapRunSquares.empty());
  EXPECT_TRUE(problem.m_setRootMoveFilter.empty());
  EXPECT_TRUE(problem.m_pZugzwangMap->empty());
  EXPECT_EQ(problem.m_nSchedulerLevels, 0);
  EXPECT_EQ(problem.m_bCustomScheduler, 0);

  problem.m_shSchedulerLevelsOption = -1;
  problem.m_bCustomScheduler = 0;
  problem.PrepareForSolving(0);
  EXPECT_EQ(problem.m_nSchedulerLevels, g_nSchedulerLevels.load());
  EXPECT_EQ(problem.m_bCustomScheduler, 0) << "a level count other than 0 keeps the switch";

  TRunOverrides overrides;
  overrides.m_nSchedulerLevels = 2;
  problem.m_pRunOverrides = &overrides;
  problem.PrepareForSolving(0);
  EXPECT_EQ(problem.m_nSchedulerLevels, 2);
  EXPECT_EQ(problem.m_bCustomScheduler, 1);
}

// The AllSolutions option outranks the requested single-solution mode. The argument of
// PrepareForSolving forces a thread count when it is not 0; with 0 the requested count of 1 holds
// and the run stays single-threaded.
TEST(PrepareForSolving, SolveModeAndThreads) {
  TProblem problem;
  problem.m_nRequestedSolveMode = SOLVE_SINGLE_SOLUTION;
  problem.m_nRequestedThreads = 1;
  problem.m_nOptions = ProblemOption::AllSolutions;
  TChessboard* start = problem.PrepareForSolving(0);
  EXPECT_EQ(problem.m_nSolveMode, SOLVE_ALL_SOLUTIONS);
  EXPECT_EQ(start, problem.GetStartChessboard());
  EXPECT_EQ(problem.m_nThreads, 1);

  // A forced thread count makes the run multithreaded with its levels.
  problem.m_nLevelsOption = 3;
  start = problem.PrepareForSolving(2);
  EXPECT_EQ(problem.m_nSolveMode, SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED);
  // The downcast relies on the start board having been rebuilt as a multithreaded root, which the
  // mode checked just above implies.
  EXPECT_EQ(static_cast<TMultithreadedRootChessboard*>(start)->m_nThreads, 2);
  EXPECT_EQ(problem.m_nMultithreadingLevels, 3);

  // A mode kept from the last preparation loses only its keep bit.
  problem.m_nSolveMode = SOLVE_KEEP_MODE | SOLVE_SINGLE_SOLUTION;
  problem.m_nOptions = 0;
  problem.PrepareForSolving(0);
  EXPECT_EQ(problem.m_nSolveMode, SOLVE_SINGLE_SOLUTION);
}

// A second run of a problem finds its start built for its threads: the
// levels asked for hold all the same, not those the problem was made with.
TEST(PrepareForSolving, TheRequestedLevelsHoldOnAStartBuiltForTheThreads) {
  const TScopedSetting levels(g_nMultithreadingLevels, uint8_t{2});
  TProblem problem;
  problem.m_nRequestedSolveMode = SOLVE_ALL_SOLUTIONS;
  problem.m_nRequestedThreads = 4;
  problem.m_nRequestedLevels = 1;
  // The global level setting is 2 and the request is 1, so a preparation that fell back to the
  // global value would show up as 2, in the second run as well as the first.
  for (int run = 1; run <= 2; ++run) {
    problem.PrepareForSolving(0);
    EXPECT_EQ(problem.m_nSolveMode, SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED) << "run " << run;
    EXPECT_EQ(problem.m_nThreads, 4) << "run " << run;
    EXPECT_EQ(problem.m_nMultithreadingLevels, 1) << "run " << run;
  }
}

// A new start position for another thread count frees every board of the
// problem: a shown problem shows the new one, swapped in under the lock that
// a reader of the shown board on another thread takes.
TEST(PrepareForSolving, ARebuiltStartPositionOfTheShownProblemIsShownInItsPlace) {
  TProblem problem;
  g_pCurrentProblem = &problem;
  g_pCurrentChessboard = problem.GetStartChessboard();
  std::atomic<bool> bDone{false};
  std::atomic<uint64_t> reads{0};
  std::thread reader([&] {
    while (!bDone) {
      std::lock_guard lock(g_csShownChessboard);
      const TChessboard* shown = g_pCurrentChessboard.load();
      reads += shown->m_nRootMoves + shown->m_Board[0];
    }
  });
  // The forced count alternates between 1 and 2, so the start board has to change its kind again
  // and again while the reader keeps dereferencing the shown one.
  for (int i = 0; i < 40; ++i) {
    problem.PrepareForSolving(i % 2 ? 2 : 1);
    if (g_pCurrentChessboard.load() != problem.GetStartChessboard()) {
      ADD_FAILURE() << "the shown board was freed at preparation " << i;
      // Pointing the global at a live board before leaving the loop keeps the reader from going on
      // with a freed one until it is joined.
      g_pCurrentChessboard = problem.GetStartChessboard();
      break;
    }
  }
  bDone = true;
  reader.join();
  // Another problem's preparation leaves the shown board alone.
  TProblem other;
  other.PrepareForSolving(2);
  EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard());
  // Both globals point at objects local to this test and would dangle after it returns.
  g_pCurrentChessboard = nullptr;
  g_pCurrentProblem = nullptr;
}

// At most the 64 a run starts; a machine of one processor, whose half is
// none, solves on its one core.
TEST(PrepareForSolving, OverridesAskForHalfTheLogicalProcessors) {
  // Each pair is the logical processor count and the threads expected: 64 / 2 = 32, 3 / 2 = 1, 1 /
  // 2 = 0 raised to 1, and 600 / 2 = 300 cut to 64.
  const std::pair<uint64_t, int> machines[] = {{64, 32}, {3, 1}, {1, 1}, {600, 64}};
  for (const auto& [logical, threads] : machines) {
    const TScopedProcessorCounts machine(logical, (logical + 1) / 2);
    TProblem problem;
    TRunOverrides overrides;
    // No machine can meet this request, so the expected counts come from the processors alone.
    overrides.m_nThreads = INT64_MAX;
    overrides.m_nMultithreadingLevels = 2;
    problem.m_pRunOverrides = &overrides;
    problem.m_nRequestedSolveMode = SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED;
    problem.PrepareForSolving(0);
    EXPECT_EQ(problem.m_nThreads, threads) << logical;
    EXPECT_EQ(problem.m_nMultithreadingLevels, 2) << logical;
  }
}

// A kept position is told apart by its squares and its mate length, so lengths 3, 3 and 5 leave
// two entries. Analysed counts sit in an outer map whose key packs the fourth argument into the
// high 32 bits and the third into the low ones, here 2 and 7. Recording 40 and then 41 leaves 41,
// not the sum 81.
TEST(RunAccounting, KeptPositionsAndAnalysedCounts) {
  TProblem problem;
  TChessboard position;
  SetPosition(position, "4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  problem.KeepMatePosition(position, 3);
  problem.KeepMatePosition(position, 3);
  problem.KeepMatePosition(position, 5);
  EXPECT_EQ(problem.m_setKeptPositions.size(), 2u);

  problem.RecordAnalysedCountForPosition(3, position, 7, 2, 0);
  EXPECT_TRUE(problem.m_mapAnalysedCountStatistics.empty()) << "nothing for a count of 0";
  problem.RecordAnalysedCountForPosition(3, position, 7, 2, 40);
  problem.RecordAnalysedCountForPosition(3, position, 7, 2, 41);
  const TAnalysedCounts& counts = problem.m_mapAnalysedCountStatistics.at(uint64_t{2} << 32 | 7);
  EXPECT_EQ(counts.at({SquaresOf(position), 3}), 41u);
  problem.ClearAnalysedCountStatistics();
  EXPECT_TRUE(problem.m_mapAnalysedCountStatistics.empty());

  problem.IncrementFinishedPassWorkers();
  problem.IncrementFinishedPassWorkers();
  EXPECT_EQ(problem.m_nFinishedPassWorkers, 2);
}

}  // namespace

namespace {

// Both kept positions must be found under their own mate lengths, 3 and 5, although only the first
// board is passed to the insertion.
TEST(RunAccounting, KeptMatePositionsGoIntoTheTemporaryRegister) {
  TProblem problem;
  problem.m_tempRegister.Resize(0x4000, false);
  TChessboard first, second;
  SetPosition(first, "4k3/8/8/8/8/8/8/4K2R w - - 0 1");
  SetPosition(second, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  problem.KeepMatePosition(first, 3);
  problem.KeepMatePosition(second, 5);
  problem.InsertKeptPositionsIntoTempRegister(first);
  EXPECT_EQ(problem.m_tempRegister.Lookup(3, first.m_Board, 0, 0), REGISTER_MATE);
  EXPECT_EQ(problem.m_tempRegister.Lookup(5, second.m_Board, 0, 0), REGISTER_MATE);
  EXPECT_EQ(problem.m_setKeptPositions.size(), 2u) << "the kept set stays";
}

}  // namespace

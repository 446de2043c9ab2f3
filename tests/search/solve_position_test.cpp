/*
 * Compares the keys found by the position driver with published solutions and with a slow
 * reference search, on known problems and on random small positions. Each position is solved both
 * by the final pass alone and by all passes. Further tests pin the size steps of the temporary
 * register and check that a solve leaves global counters and root fields unchanged.
 */
#include <gtest/gtest.h>

#include "search/running_threads.h"
#include "search/search_data.h"
#include "search/temp_register_capacity.h"
#include "public_problems_support.h"
#include "reference_solver_support.h"
#include "solve_support.h"

namespace {

TEST(TempRegisterCapacity, GrowsWithTheStipulationAndTheMemoryBudget) {
  // The cases sit on both sides of the steps: 8192 still gives 0x80000 and 8193 gives 0x400000,
  // but the flag in the last row brings the same input down to 0x4000.
  EXPECT_EQ(TempRegisterCapacity(14, false, 100000), 0x4000u);
  EXPECT_EQ(TempRegisterCapacity(22, false, 100000), 0x80000u);
  EXPECT_EQ(TempRegisterCapacity(23, false, 8192), 0x80000u);
  EXPECT_EQ(TempRegisterCapacity(23, false, 8193), 0x400000u);
  EXPECT_EQ(TempRegisterCapacity(23, true, 8193), 0x4000u);
}

// The public problems of at most three moves, by both routes: the final
// pass alone on an emptied register, and the quick pass, the pass of the
// special heuristics and the final pass; the reference agrees.
TEST(SolveProblemPosition, FindsExactlyTheKeysOfShortPublicProblemsByBothRoutes) {
  for (const TPublicProblem& entry : LoadPublicProblems(3)) {
    const uint16_t plies = uint16_t(2 * entry.m_nMoves - 1);
    // Each route gets its own problem, so that results registered by one cannot help the other.
    TSearchProblem finalPass(entry.m_sFEN, plies), allPasses(entry.m_sFEN, plies);
    EXPECT_EQ(SolveKeys(finalPass, true), AsSet(entry.m_Keys)) << entry.m_sId;
    EXPECT_EQ(SolveKeys(allPasses, false), AsSet(entry.m_Keys)) << entry.m_sId;
    TSearchProblem reference(entry.m_sFEN, plies);
    EXPECT_EQ(AsSet(ReferenceKeys(reference.Root())), AsSet(entry.m_Keys)) << entry.m_sId;
  }
}

TEST(SolveProblemPosition, AgreesWithTheReferenceOnRandomMatesInTwo) {
  int compared = 0, withKeys = 0;
  // The seeds are fixed, so every run meets the same positions. Seeds that give no usable position
  // are skipped and do not count towards the 120.
  for (uint32_t seed = 1000; compared < 120; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto reference = TryMakeSearchProblem(fen, 3);
    if (!reference) continue;
    ++compared;
    const std::set<std::string> keys = AsSet(ReferenceKeys(reference->Root()));
    withKeys += !keys.empty();
    auto finalPass = TryMakeSearchProblem(fen, 3), allPasses = TryMakeSearchProblem(fen, 3);
    EXPECT_EQ(SolveKeys(*finalPass, true), keys) << fen;
    EXPECT_EQ(SolveKeys(*allPasses, false), keys) << fen;
  }
  // Agreement on empty key sets alone would prove little, so at least five positions must have a
  // key.
  EXPECT_GT(withKeys, 4);
}

TEST(SolveProblemPosition, LeavesTheThreadCountersAndTheRootAsItFoundThem) {
  TSearchProblem problem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 3);
  // The counters are global to the process, so they are compared with their values before the
  // solve, not with zero.
  const int64_t running = g_nMainThreadsRunning, runningExclLevels = g_nMainThreadsRunningExclMTLThreads;
  problem.Root().m_pSearchData->m_nRelaxationStep = 3;
  EXPECT_EQ(SolveKeys(problem, false), (std::set<std::string>{"f8g7"}));
  EXPECT_EQ(g_nMainThreadsRunning, running);
  EXPECT_EQ(g_nMainThreadsRunningExclMTLThreads, runningExclLevels);
  EXPECT_EQ(problem.Root().m_pSearchData->m_nRelaxationStep, 3);
  // 2 is the pass kind the problem was built with, although this route starts the driver with kind
  // 1.
  EXPECT_EQ(problem.Root().m_nPass, 2);
  EXPECT_EQ(problem.Root().m_nMoves, 3);
}

}  // namespace

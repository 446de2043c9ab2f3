/*
 * Checks the life of a problem: the defaults of a new one, rebuilding its start board when the
 * thread count changes, copying it as a working copy, and building or releasing the solving board.
 * A rebuild or release may replace the start board, so the tests fetch it again afterwards instead
 * of using an earlier pointer. Ownership is checked throughout: the board must point to its own
 * problem, and its search data to that board.
 */
#include "problems/problem.h"

#include <gtest/gtest.h>
#include <utility>

#include "board/record/search_data.h"
#include "search/threads/pass_driver.h"
#include "support/scoped_setting.h"

namespace {

TEST(Problem, NewProblemIsAnEmptyMateInTwoBuiltForThePhysicalCores) {
  // One core builds the plain start position; the threads are at most the
  // 64 a run starts.
  const std::pair<uint64_t, int> machines[] = {{1, 1}, {6, 6}, {300, 64}};
  for (const auto& [cores, threads] : machines) {
    // The first count is twice the second, so the expected threads show that the physical cores
    // decide: 6 cores with 12 logical processors give 6 threads.
    const TScopedProcessorCounts machine(2 * cores, cores);
    const TProblem problem;
    EXPECT_EQ(problem.m_nThreads, threads) << cores;
    EXPECT_EQ(problem.m_nRootThreads, threads) << cores;
    EXPECT_EQ(problem.m_nSolveMode, threads > 1 ? 5 : 1) << cores;
  }
  TProblem problem;
  EXPECT_EQ(problem.m_nType, PROBLEM_DIRECTMATE);
  // A mate in two takes 2 * 2 - 1 = 3 plies, as White makes both the first and the last move.
  EXPECT_EQ(problem.m_nPlies, 3);
  TChessboard* start = problem.GetStartChessboard();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(problem.GetCurrentBoard(), start);
  EXPECT_EQ(start->m_pProblem, &problem);
  // The fresh board counts 5 plies although the problem has 3. They agree in the rebuild test
  // below, after SetMoves(2) and SetThreadCount(1).
  EXPECT_EQ(start->m_nMoves, 5);
  EXPECT_EQ(start->m_nRootMoves, 5);
  ASSERT_NE(start->m_pSearchData, nullptr);
  EXPECT_EQ(start->m_pSearchData->m_pOwnerChessboard, start);
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN);
  EXPECT_EQ(problem.m_bIdle, 1);
  EXPECT_EQ(problem.m_tempRegister.m_pProblem, &problem);
  EXPECT_TRUE(problem.m_tempRegister.m_bTemporary);
  ASSERT_NE(problem.m_pZugzwangMap, nullptr);
  EXPECT_EQ(problem.m_shLookForQuickerMateDepth, -1);
  EXPECT_EQ(problem.m_nThreadsOption, -1);
}

TEST(Problem, SetMovesGivesTheMateInPlies) {
  TProblem problem;
  problem.SetMoves(3);
  // A mate in n moves takes 2n - 1 plies, so 3 moves give 5. The count as read is set along with
  // it.
  EXPECT_EQ(problem.m_nPlies, 5);
  EXPECT_EQ(problem.m_nPliesAsRead, 5);
}

TEST(Problem, ThreadCountRebuildsTheStartPositionKeepingItsSquares) {
  // Built for several threads, so that one thread rebuilds it.
  const TScopedProcessorCounts machine(8, 4);
  TProblem problem;
  problem.SetMoves(2);
  // A single king on e1 serves as a marker that must survive each rebuild.
  problem.GetStartChessboard()->SetSquare(4, WHITE_KING);

  problem.SetThreadCount(1);
  TChessboard* plain = problem.GetStartChessboard();
  EXPECT_EQ(problem.m_nThreads, 1);
  EXPECT_EQ(plain->m_Board[4], WHITE_KING);
  EXPECT_EQ(plain->m_nMoves, 3);
  EXPECT_EQ(plain->m_nRootMoves, 3);
  EXPECT_EQ(plain->m_pSearchData->m_pOwnerChessboard, plain);
  EXPECT_EQ(problem.GetCurrentBoard(), plain);

  problem.SetThreadCount(1);
  // Asking for the same count again must keep the board, so pointers to it stay valid.
  EXPECT_EQ(problem.GetStartChessboard(), plain) << "already built for one thread";

  problem.SetThreadCount(3);
  // The cast holds only because the count is above one; with one thread the start board is the
  // plain type.
  auto* root = static_cast<TMultithreadedRootChessboard*>(problem.GetStartChessboard());
  EXPECT_EQ(root->m_nThreads, 3);
  EXPECT_EQ(root->m_Board[4], WHITE_KING);
  EXPECT_EQ(root->m_pProblem, &problem);
  EXPECT_TRUE(problem.m_nSolveMode & SOLVE_MULTITHREADED);

  problem.m_nThreadsOption = 2;
  problem.SetThreadCount(7);
  EXPECT_EQ(problem.m_nThreads, 2) << "the problem's own THREADS option wins";
}

// The source is filled with values unlike the defaults, so that a copied member can be told from a
// reset one. Settings, tags, sort indications and the solving state carry over. Description,
// variants, the quicker-mate depth and the run's counters start afresh.
TEST(Problem, CopyIsAWorkingCopyThatOwnsWhatItHolds) {
  TProblem source;
  source.SetThreadCount(4);
  source.m_nId = 17;
  source.m_wsDescription = "A. Composer";
  source.m_mapVariants["Main variant"] = TVariant{"Main variant", {}};
  source.m_shLookForQuickerMateDepth = 7;
  source.m_nOptions = ProblemOption::AllSolutions | ProblemOption::NoMirror;
  source.m_setTags.insert("Zugzwang");
  source.m_nSchedulerLevels = 4;
  // The option says -1 while 4 levels are in force, so a copy that took the option alone would be
  // noticed.
  source.m_shSchedulerLevelsOption = -1;
  source.m_heuristicsSnapshot.m_nStrength = SNAPSHOT_OF_RUN;
  source.m_sortIndications.Parse("1.e2-e4");
  // One entry is enough to tell a copied map from a new empty one.
  source.m_pZugzwangMap->emplace(TZugzwangKey{4, 4, 0}, TZugzwangEntry{});
  source.GetStartChessboard()->SetSquare(60, BLACK_KING);
  source.StoreSolvingStateLocked(SOLVING_PAUSE, 3);
  source.m_nAnalysedPositions = 99;
  source.m_bIdle = 0;

  TProblem copy(source);
  EXPECT_EQ(copy.m_nId, 17);
  EXPECT_TRUE(copy.m_wsDescription.empty());
  EXPECT_TRUE(copy.m_mapVariants.empty());
  EXPECT_EQ(copy.m_shLookForQuickerMateDepth, -1);
  EXPECT_EQ(copy.m_nOptions, source.m_nOptions);
  EXPECT_EQ(copy.m_setTags, source.m_setTags);
  EXPECT_EQ(copy.m_sortIndications.ToText(), "1.e2-e4");
  EXPECT_EQ(copy.m_heuristicsSnapshot.m_nStrength, SNAPSHOT_OF_RUN);
  EXPECT_EQ(copy.m_shSchedulerLevelsOption, 4) << "the levels in force become the copy's option";
  EXPECT_EQ(copy.GetSolvingState(), (TSolvingState{SOLVING_PAUSE, 3}));
  EXPECT_EQ(copy.m_nAnalysedPositions, 0u);
  EXPECT_EQ(copy.m_bIdle, 1);

  TChessboard* start = copy.GetStartChessboard();
  EXPECT_NE(start, source.GetStartChessboard());
  EXPECT_EQ(start->m_Board[60], BLACK_KING);
  EXPECT_EQ(start->m_pProblem, &copy);
  EXPECT_EQ(start->m_pParent, nullptr);
  EXPECT_EQ(copy.GetCurrentBoard(), start);
  ASSERT_NE(start->m_pSearchData, nullptr);
  // Shared search data could name only one owner board, so the copy needs its own, with the owner
  // set to its own start board.
  EXPECT_NE(start->m_pSearchData, source.GetStartChessboard()->m_pSearchData);
  EXPECT_EQ(start->m_pSearchData->m_pOwnerChessboard, start);
  EXPECT_EQ(copy.m_tempRegister.m_pProblem, &copy);

  ASSERT_NE(copy.m_pZugzwangMap, nullptr);
  EXPECT_NE(copy.m_pZugzwangMap, source.m_pZugzwangMap);
  EXPECT_EQ(copy.m_pZugzwangMap->size(), 1u);
  EXPECT_EQ(copy.m_pFoundKeyMoves, nullptr);

  // A later thread change of the copy builds a real multithreaded root.
  copy.SetThreadCount(4);
  EXPECT_EQ(static_cast<TMultithreadedRootChessboard*>(copy.GetStartChessboard())->m_nThreads, 4);
}

// A problem at rest holds its start position alone; the solving board is
// built from it with every member of the record, and given up again only
// where nothing lives in its search data.
TEST(Problem, AtRestTheStartPositionHasNoSolvingBoard) {
  // The tag selects the constructor that leaves out the search data and the per-depth counters.
  TProblem problem{TProblem::TAtRest{}};
  EXPECT_FALSE(problem.HasSolvingBoard());
  TChessboard* rest = problem.GetStartChessboard();
  EXPECT_EQ(rest->m_pSearchData, nullptr);
  EXPECT_EQ(problem.m_aAnalysedAtDepth, nullptr);
  rest->SetSquare(4, WHITE_KING);
  rest->m_nMoves = rest->m_nRootMoves = 3;
  // Set before the build, along with the square and the ply counts, to prove that the solving
  // board takes over more than the squares.
  rest->m_SpecialHeuristics = 0x200;

  const TProblem copy(problem);  // a working copy of a problem at rest solves on its own board
  EXPECT_NE(copy.GetStartChessboard()->m_pSearchData, nullptr);
  EXPECT_EQ(copy.GetStartChessboard()->m_Board[4], WHITE_KING);

  // Setting the thread count is enough to build the solving board of a problem at rest.
  problem.SetThreadCount(1);
  ASSERT_TRUE(problem.HasSolvingBoard());
  TChessboard* start = problem.GetStartChessboard();
  EXPECT_EQ(start->m_pSearchData->m_pOwnerChessboard, start);
  EXPECT_EQ(start->m_Board[4], WHITE_KING);
  EXPECT_EQ(start->m_nRootMoves, 3);
  EXPECT_EQ(start->m_SpecialHeuristics, 0x200u);
  EXPECT_EQ(problem.m_nThreads, 1);
  EXPECT_NE(problem.m_aAnalysedAtDepth, nullptr);

  // Kept while a position beyond the start lives in the ply stack, or while
  // the window shows the problem.
  problem.m_pCurrentChessboard = &start->CopyToNextPly();
  EXPECT_FALSE(problem.ReleaseSolvingBoard());
  problem.m_pCurrentChessboard = start;
  g_pCurrentProblem = &problem;
  EXPECT_FALSE(problem.ReleaseSolvingBoard());
  // Must be cleared before the next call, which succeeds only when the problem is not shown and
  // the current board is the start board.
  g_pCurrentProblem = nullptr;
  ASSERT_TRUE(problem.ReleaseSolvingBoard());
  EXPECT_FALSE(problem.HasSolvingBoard());
  // Releasing replaces the start board, so the current board must be moved to the new one or it
  // would point at the old.
  EXPECT_EQ(problem.GetCurrentBoard(), problem.GetStartChessboard());
  EXPECT_EQ(problem.GetStartChessboard()->m_Board[4], WHITE_KING);

  problem.BuildSolvingBoard();  // for the count it was last built for
  EXPECT_NE(problem.GetStartChessboard()->m_pSearchData, nullptr);
  // The last count was 1, so the rebuilt board is the plain one and there is no multithreaded
  // root.
  EXPECT_EQ(problem.GetMultithreadedRoot(), nullptr);
}

// A missing map is a state of its own: the copy must keep it null, not create an empty map.
TEST(Problem, CopyOfAProblemWithoutZugzwangMapHasNone) {
  TProblem source;
  source.m_pZugzwangMap.reset();
  TProblem copy(source);
  EXPECT_EQ(copy.m_pZugzwangMap, nullptr);
}

}  // namespace

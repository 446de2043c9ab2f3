#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/reference_solver_support.h"
#include "search/solve_support.h"
#include "search/threads/level_spawner.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace {

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Mate in three, the only key the king's step Kd7 (found by the reference).
constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";

TEST(SingleThreadForcedMate, StartBoundsTheMovesSearched) {
  TSearchProblem mateInOne(MATE_IN_ONE, 9), mateInTwo(MATE_IN_TWO, 9), mateInThree(MATE_IN_THREE, 9);
  EXPECT_TRUE(mateInOne.Root().FindForcedMateSingleThreaded(1));
  EXPECT_FALSE(mateInTwo.Root().FindForcedMateSingleThreaded(1)) << "start 1: only a mate in one counts";
  EXPECT_TRUE(mateInTwo.Root().FindForcedMateSingleThreaded(2));
  EXPECT_FALSE(mateInThree.Root().FindForcedMateSingleThreaded(2));
  EXPECT_TRUE(mateInThree.Root().FindForcedMateSingleThreaded(3));
  EXPECT_EQ(mateInThree.Root().m_nMoves, 9);
  TSearchProblem threePlies(MATE_IN_TWO, 3);
  EXPECT_TRUE(threePlies.Root().FindForcedMateSingleThreaded(5)) << "three plies left: the three-ply test decides";
  EXPECT_FALSE(mateInOne.Root().FindForcedMateSingleThreaded(0));
}

TEST(SingleThreadForcedMate, StalematingMoveIsNoMate) {
  // King and bishop cannot mate; Bb6 would leave the king a8 without a move.
  TSearchProblem stalemate("k7/2K5/8/8/3B4/8/8/8 w - - 0 1", 5);
  EXPECT_FALSE(stalemate.Root().FindForcedMateSingleThreaded(3));
}

TEST(SingleThreadForcedMate, RepetitionWithinTheBoundDefeatsTheWhiteMove) {
  // Kd7 Kf5 Kd6 Kf6 brings back the start: Kd7 again repeats the position
  // four plies up, which counts while its plies left are within the bound.
  TSearchProblem problem(MATE_IN_THREE, 9);
  TChessboard& again = PlayVariantLine(problem.Root(), {"d6d7", "f6f5", "d7d6", "f5f6"});
  ASSERT_EQ(again.m_nMoves, 5);
  EXPECT_FALSE(again.FindForcedMateSingleThreaded(3));
  problem.Problem().m_nPlies = 5;
  EXPECT_TRUE(again.FindForcedMateSingleThreaded(3)) << "the earlier positions lie beyond the bound";
}

TEST(SingleThreadForcedMate, StopRequestEndsTheMoveLoop) {
  // No quick probe finds this mate: only the move loop does.
  TSearchProblem running(MATE_IN_THREE, 5), stopped(MATE_IN_THREE, 5);
  EXPECT_TRUE(running.Root().FindForcedMateSingleThreaded(3));
  ASSERT_TRUE(stopped.Problem().SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
  EXPECT_FALSE(stopped.Root().FindForcedMateSingleThreaded(3));
}

// From 13 plies the node analysis cuts the worst fifth of an own or preset
// list under SH_SKIPWORSTWHITEMOVES; a level's shared list was scored by the
// node that spread it, and a worker plays it as it was handed out (a second
// cut would drop moves handed to it). A stop for every thread, set before
// the call, spares the walk.
TEST(SingleThreadForcedMate, TheAnalysisNeverCutsASharedList) {
  struct TCase {
    uint8_t m_nListMode;
    bool m_bCut;
  };
  for (const TCase c : {TCase{1, true}, TCase{3, false}}) {
    TSearchProblem problem("6rk/6pp/8/8/3R4/8/PPPPPPPP/RNBQKBNR w - - 0 1", 15);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics |= SH_SKIPWORSTWHITEMOVES;
    node.m_HeurParams = node.ComputeHeurParams();
    node.m_nMoves = 13;
    TSharedMoveList shared;
    HandOutLegalMovesAsSharedList(node, shared, c.m_nListMode);
    ASSERT_TRUE(problem.Problem().SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
    EXPECT_FALSE(node.FindForcedMateSingleThreaded(7));
    ASSERT_EQ(shared.m_nCount, 31);
    const int published = node.m_pSearchData->m_aMoveCount[13];
    if (c.m_bCut)
      EXPECT_LT(published, shared.m_nCount) << "list mode " << int(c.m_nListMode);
    else
      EXPECT_EQ(published, shared.m_nCount) << "list mode " << int(c.m_nListMode);
  }
}

// Random miniatures against the reference: White tries only its forced-mate
// candidates, so a mate it claims is always there, and most mates are found.
TEST(SingleThreadForcedMate, AgreesWithTheReferenceOnRandomMiniatures) {
  int compared = 0, mates = 0, found = 0;
  for (uint32_t seed = 7000; compared < 80; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto fivePlies = TryMakeSearchProblem(fen, 5);
    if (!fivePlies) continue;
    ++compared;
    const bool bMate = ReferenceWhiteMates(fivePlies->Root());
    const bool bFound = fivePlies->Root().FindForcedMateSingleThreaded(3);
    if (bFound) {
      EXPECT_TRUE(bMate) << fen;
    }
    mates += bMate;
    found += bFound;
  }
  EXPECT_GT(mates, 3);
  EXPECT_GT(found, mates / 2);
}

}  // namespace

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/reference_solver_support.h"
#include "search/search_problem_support.h"
#include "search/solve_support.h"

namespace {

// Rh8 mates at once. In the second position Rc8 is White's only check and
// the rook h8 takes it.
constexpr const char* CHECK_MATES = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* CHECKER_TAKEN = "k6r/p7/1K6/8/8/8/8/2R5 w - - 0 1";
constexpr const char* NO_CHECKS = "k7/8/1K6/8/8/8/8/8 w - - 0 1";

TEST(MateByForcingChecks, FindsTheMatingCheckWithPliesToSpare) {
  TSearchProblem problem(CHECK_MATES, 5);
  EXPECT_TRUE(problem.Root().HasMateByForcingChecks(NO_SQUARE));
}

TEST(MateByForcingChecks, OnePlyLeftIsNeverEnough) {
  TSearchProblem problem(CHECK_MATES, 1);
  EXPECT_FALSE(problem.Root().HasMateByForcingChecks(NO_SQUARE));
}

TEST(MateByForcingChecks, ChecksBlackCanAnswerByTakingAreNotFollowed) {
  for (const char* fen : {CHECKER_TAKEN, NO_CHECKS}) {
    TSearchProblem problem(fen, 5);
    EXPECT_FALSE(problem.Root().HasMateByForcingChecks(NO_SQUARE)) << fen;
  }
}

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";

// Three plies or fewer, or N of 1 or 2, ask only the mate-in-one and
// three-ply tests; the longer position is searched on a copy cut to 3 plies.
TEST(CandidateMateInMoves, ShortBoundsAskTheShallowTests) {
  TSearchProblem mateInOne(CHECK_MATES, 9), mateInTwo(MATE_IN_TWO, 9), threePlies(MATE_IN_TWO, 3);
  EXPECT_TRUE(mateInOne.Root().FindMateInMoves<1>(1));
  EXPECT_FALSE(mateInTwo.Root().FindMateInMoves<1>(1));
  EXPECT_TRUE(mateInTwo.Root().FindMateInMoves<1>(2));
  EXPECT_EQ(mateInTwo.Root().m_nMoves, 9);
  EXPECT_TRUE(threePlies.Root().FindMateInMoves<1>(5));
}

// A mate the search claims is always there, with the special heuristics of
// the position given back; most mates are found.
TEST(CandidateMateInMoves, AgreesWithTheReferenceOnRandomMiniatures) {
  int compared = 0, mates = 0, found = 0;
  for (uint32_t seed = 7000; compared < 40; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto fivePlies = TryMakeSearchProblem(fen, 5);
    if (!fivePlies) continue;
    ++compared;
    TChessboard& root = fivePlies->Root();
    const TSpecialHeuristics word = root.m_SpecialHeuristics;
    const bool bMate = ReferenceWhiteMates(root);
    const bool bFound = root.FindMateInMoves<1>(3);
    EXPECT_EQ(root.m_SpecialHeuristics, word) << fen;
    if (bFound) {
      EXPECT_TRUE(bMate) << fen;
    }
    mates += bMate;
    found += bFound;
  }
  EXPECT_GT(found, mates / 2);
}

// A redirect aimed one ply above the search proves no mate to it.
TEST(CandidateMateInMoves, ARedirectAboveProvesNothing) {
  TSearchProblem problem("k7/8/8/8/8/8/8/6KR w - - 0 1", 5);
  problem.Problem().m_shRedirectMoves = 6;
  problem.Problem().SetSolvingState(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
  EXPECT_FALSE(problem.Root().FindMateInMoves<1>(3));
  EXPECT_EQ(problem.Problem().m_tempRegister.GetCount(), 0u);
}

}  // namespace

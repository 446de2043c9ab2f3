/*
 * Checks FindMateInNMoves first on two known mates and then on random miniatures judged by a
 * reference solver. A mate in N moves takes 2N-1 plies, so the random positions are set up with 3
 * plies for two moves and 5 for three.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/solve_support.h"

namespace {

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// 1.Kg7 leaves only Ke7, and 2.Qf6 mates.
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";

TEST(FindMateInNMoves, ShallowCasesAskTheShallowTests) {
  TSearchProblem mateInOne(MATE_IN_ONE, 9), mateInTwo(MATE_IN_TWO, 9);
  EXPECT_TRUE(mateInOne.Root().FindMateInNMoves(1));
  EXPECT_FALSE(mateInTwo.Root().FindMateInNMoves(1));
  EXPECT_TRUE(mateInTwo.Root().FindMateInNMoves(2));  // on a copy cut to 3 plies
  EXPECT_EQ(mateInTwo.Root().m_nMoves, 9);
  TSearchProblem threePlies(MATE_IN_TWO, 3);
  // Four moves would need 7 plies and only 3 are left; the shorter mate must still be found.
  EXPECT_TRUE(threePlies.Root().FindMateInNMoves(4));
  EXPECT_FALSE(mateInOne.Root().FindMateInNMoves(0));
}

// Random miniatures against the reference: White tries only its forced-mate
// candidates, so a mate it claims is always there, and most mates are found.
TEST(FindMateInNMoves, AgreesWithTheReferenceOnRandomMiniatures) {
  int compared = 0, mates = 0, found = 0;
  for (uint32_t seed = 5000; compared < 60; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto threePlies = TryMakeSearchProblem(fen, 3);
    if (!threePlies) continue;
    ++compared;
    const bool bMateInTwo = ReferenceWhiteMates(threePlies->Root());
    // Checked in one direction only: a mate missed here is no failure.
    if (threePlies->Root().FindMateInNMoves(2)) {
      EXPECT_TRUE(bMateInTwo) << fen;
    }
    auto fivePlies = TryMakeSearchProblem(fen, 5);
    const bool bMateInThree = ReferenceWhiteMates(fivePlies->Root());
    const bool bFound = fivePlies->Root().FindMateInNMoves(3);
    if (bFound) {
      EXPECT_TRUE(bMateInThree) << fen;
    }
    mates += bMateInThree;
    found += bFound;
  }
  // The division rounds down and the comparison is strict: 21 mates require 11 found, and a sample
  // without mates fails.
  EXPECT_GT(found, mates / 2);
}

}  // namespace

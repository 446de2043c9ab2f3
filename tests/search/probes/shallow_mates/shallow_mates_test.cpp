#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/solve_support.h"

namespace {

struct TShallowCase {
  const char* m_sName;
  const char* m_sFEN;
  bool m_bMateWithinThree;
};

// White to move with 3 plies.
const TShallowCase SHALLOW_CASES[] = {
    {"mate in two", "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", true},
    {"mate in one, Black then has no move", "k7/8/1K6/8/8/8/8/7R w - - 0 1", true},
    {"the only try stalemates", "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", false},
    {"no mate at all", "8/8/8/4k3/8/8/8/R3K3 w - - 0 1", false},
};

TEST(MateWithinThreePlies, AnswersMatesAndNeverCountsAStalemate) {
  for (const TShallowCase& entry : SHALLOW_CASES) {
    TSearchProblem problem(entry.m_sFEN, 3);
    EXPECT_EQ(problem.Root().HasMateWithinThreePlies(), entry.m_bMateWithinThree) << entry.m_sName;
    EXPECT_EQ(ReferenceWhiteMates(problem.Root()), entry.m_bMateWithinThree) << entry.m_sName;
  }
}

TEST(MateWithinThreePlies, BlacksPassIsOneMoreReplyToMeet) {
  // White's tries stalemate Black; with a pass right (the passing bishop on
  // the light squares, which White's figures may then not enter) Black passes
  // into a mate.
  TSearchProblem problem("k3N3/8/3Q4/8/8/1K6/8/8 w - - 0 1", 3);
  TChessboard& root = problem.Root();
  EXPECT_FALSE(root.HasMateWithinThreePlies());
  EXPECT_FALSE(ReferenceWhiteMates(root));
  root.m_OneColorPlayMode = 2;
  EXPECT_TRUE(root.HasMateWithinThreePlies());
  EXPECT_TRUE(ReferenceWhiteMates(root));
}

TEST(ShortcutSearches, BelowFiveAndSevenPliesFollowTheShallowTestsNearTheHorizon) {
  TSearchProblem mateInTwo("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 5);
  TChessboard& root = mateInTwo.Root();
  EXPECT_TRUE(root.FindMateWithShortcutBelow5Plies());
  EXPECT_TRUE(root.FindMateWithShortcutBelow7Plies());
  root.m_nMoves = 1;  // mate in one only
  EXPECT_FALSE(root.FindMateWithShortcutBelow5Plies());
  root.m_nMoves = 4;  // answered on a copy cut to 3 plies
  EXPECT_TRUE(root.FindMateWithShortcutBelow5Plies());
}

// Random miniatures: the exact shallow searches agree with trying every move.
TEST(ShortcutSearches, AgreeWithTheReferenceOnRandomMiniatures) {
  int compared = 0, mates = 0;
  for (uint32_t seed = 1; compared < 150; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto threePlies = TryMakeSearchProblem(fen, 3);
    if (!threePlies) continue;
    ++compared;
    const bool bMate = ReferenceWhiteMates(threePlies->Root());
    mates += bMate;
    EXPECT_EQ(threePlies->Root().HasMateWithinThreePlies(), bMate) << fen;
    if (compared % 5 != 0) continue;
    auto fivePlies = TryMakeSearchProblem(fen, 5);
    EXPECT_EQ(fivePlies->Root().FindMateWithShortcutBelow5Plies(), ReferenceWhiteMates(fivePlies->Root())) << fen;
  }
  EXPECT_GT(mates, 4);
}

}  // namespace

#include <gtest/gtest.h>

#include "board/search_data.h"
#include "search_problem_support.h"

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

}  // namespace

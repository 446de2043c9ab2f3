#include <gtest/gtest.h>

#include "search/threads/level_keys_support.h"
#include "support/public_problems.h"

namespace {

// Real white-node workers, four to a level, below every first reply of the
// public problems of three moves: the keys are the listed ones.
TEST(PlainLevelKeys, PublicThreeMoversWithFourWorkers) {
  for (const TPublicProblem& entry : LoadPublicProblems(3)) {
    if (entry.m_nMoves < 3) continue;
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    EXPECT_EQ(KeysWithLevelsAfterFirstReplies(problem, 4), std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()))
        << entry.m_sId;
  }
}

}  // namespace

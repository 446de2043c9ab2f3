#include <gtest/gtest.h>

#include "app/settings.h"
#include "search/solve_support.h"
#include "support/public_problems.h"

namespace {

// The public problems keep their keys with the global rules switched off:
// whatever the rules cut in the final pass, the search without them agrees.
class PublicProblemWithoutGlobalRules : public ::testing::TestWithParam<TPublicProblem> {};

TEST_P(PublicProblemWithoutGlobalRules, KeysAreExactlyTheListedOnes) {
  const TPublicProblem& entry = GetParam();
  const uint8_t saved = g_bUseGlobalRules.exchange(0);
  TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
  EXPECT_EQ(SolveKeys(problem, true), AsSet(entry.m_Keys));
  g_bUseGlobalRules = saved;
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblemWithoutGlobalRules, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

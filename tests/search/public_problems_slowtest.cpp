#include <gtest/gtest.h>

#include "app/settings.h"
#include "search/solve_support.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

class PublicProblem : public ::testing::TestWithParam<TPublicProblem> {};

// Every public problem solved in one thread without special heuristics, by
// the final pass alone on an emptied register and by all passes on the
// register the first run filled.
TEST_P(PublicProblem, KeysAreExactlyTheListedOnesByBothRoutes) {
  const TPublicProblem& entry = GetParam();
  TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
  EXPECT_EQ(SolveKeys(problem, true), AsSet(entry.m_Keys));
  EXPECT_EQ(SolveKeys(problem, false), AsSet(entry.m_Keys));
}

// The same under ScreenEveryExactPassNode: the final pass screens every
// black node of four plies or more and keeps the screening's order.
TEST_P(PublicProblem, KeysAreExactlyTheListedOnesWithEveryExactPassNodeScreened) {
  const TPublicProblem& entry = GetParam();
  TScopedSetting rule(g_bScreenEveryExactPassNode, 1);
  TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
  EXPECT_EQ(SolveKeys(problem, true), AsSet(entry.m_Keys));
  EXPECT_EQ(SolveKeys(problem, false), AsSet(entry.m_Keys));
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblem, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

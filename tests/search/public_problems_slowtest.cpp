#include <gtest/gtest.h>

#include "search/solve_support.h"
#include "support/public_problems.h"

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

INSTANTIATE_TEST_SUITE_P(All, PublicProblem, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

// Every public directmate solved end to end through the solving driver with
// the real search, in one thread.

#include <gtest/gtest.h>

#include "solving_support.h"

namespace {

class PublicProblem : public TPublicProblemTest {};

TEST_P(PublicProblem, DriverFindsExactlyTheKeys) {
  const TRunReport report = SolvePublicProblem(GetParam());
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << report.m_sLine;
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblem, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

// The public directmates of up to three moves, solved end to end through the
// solving driver with the real search.

#include <gtest/gtest.h>

#include "solving_support.h"

namespace {

class ShortPublicProblem : public TPublicProblemTest {};

TEST_P(ShortPublicProblem, DriverFindsExactlyTheKeys) {
  const TRunReport report = SolvePublicProblem(GetParam());
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << report.m_sLine;
  EXPECT_TRUE(report.m_sLine.starts_with("[AllSolutions,  1thrd(s)] Test #1 M0 ok (")) << report.m_sLine;
}

INSTANTIATE_TEST_SUITE_P(UpToThreeMoves, ShortPublicProblem, ::testing::ValuesIn(LoadPublicProblems(3)),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

// Every public directmate solved end to end through the solving driver with
// the real search, in one thread.

#include <gtest/gtest.h>

#include "app/settings.h"
#include "solving_support.h"

namespace {

class PublicProblem : public ::testing::TestWithParam<TPublicProblem> {
 protected:
  void SetUp() override { m_nLichessLevels = g_shLichessLevels.exchange(-1); }
  void TearDown() override { g_shLichessLevels = m_nLichessLevels; }

  TTempWorkingDirectory m_Directory;
  int16_t m_nLichessLevels = 0;
};

TEST_P(PublicProblem, DriverFindsExactlyTheKeys) {
  const TRunReport report = SolvePublicProblem(GetParam());
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << report.m_sLine;
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblem, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

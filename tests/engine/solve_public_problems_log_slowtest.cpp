// Every public directmate of up to four moves solved end to end in one
// thread with the search log on: the log changes no key. The logs go to the
// test's own temporary working directory.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings.h"
#include "solving_support.h"

namespace {

constexpr int MAX_MOVES = 4;

class PublicProblemWithLog : public TPublicProblemTest {};

TEST_P(PublicProblemWithLog, DriverFindsExactlyTheKeys) {
  g_bLogMoves = 1;
  const TRunReport report = SolvePublicProblem(GetParam());
  g_bLogMoves = 0;
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << report.m_sLine;
  bool bLogWritten = false;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
    bLogWritten = bLogWritten || entry.path().filename().string().starts_with("MovesLogger_problem");
  EXPECT_TRUE(bLogWritten);
}

INSTANTIATE_TEST_SUITE_P(UpToFourMoves, PublicProblemWithLog, ::testing::ValuesIn(LoadPublicProblems(MAX_MOVES)),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

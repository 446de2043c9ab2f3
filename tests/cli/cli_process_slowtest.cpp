// corvanel-cli on the sample problems with the machine's thread count.

#include <gtest/gtest.h>

#include "cli_process_support.h"

namespace {

TEST_F(CliProcess, SolvesTheSampleProblemsWithAllThreads) {
  CopySampleProblems();
  const TCliResult sample = Run("solve sample_problems.cp");
  EXPECT_EQ(sample.m_nStatus, 0) << sample.m_sOut << sample.m_sErr;
  const int lines = CountTestLines(sample.m_sOut);
  EXPECT_GE(lines, 8);
  EXPECT_TRUE(sample.m_sOut.ends_with("\n" + std::to_string(lines) + " passed, 0 failed\n")) << sample.m_sOut;
}

}  // namespace

/*
 * Checks the process queries against the test program itself and against ids expected to have no
 * process.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(Process, OwnProcessIsRunningAndNamesItsProgram) {
  const uint32_t self = GetOwnProcessId();
  EXPECT_TRUE(IsProcessRunning(self));
  // Renaming the test binary breaks this line.
  EXPECT_EQ(std::filesystem::path(GetProcessExecutablePath(self)).filename(), "tests_platform");
  EXPECT_FALSE(IsProcessRunning(0));
  EXPECT_FALSE(IsProcessRunning(0x7FFFFFF0));
  EXPECT_EQ(GetProcessExecutablePath(0x7FFFFFF0), "");
  EXPECT_GT(GetOwnResidentMemoryBytes(), 0u);
}

}  // namespace

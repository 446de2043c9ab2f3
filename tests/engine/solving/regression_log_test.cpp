/*
 * Checks the log that regression runs append to: its name, what two threads writing at once leave
 * in it, and what the user is told when a text is lost. The append tests work in a temporary
 * directory because the log's name is relative. They judge by reading files back and by the
 * messages a recording host collected.
 */
#include "engine/solving/regression.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/solving_support.h"

TEST(RegressionLog, NamedAfterVersionAndBuild) {
  EXPECT_EQ(GetRegressionTestLogFileName(), "RegressionTest_8_0_0__1004.log");
}

TEST(RegressionLog, TextsOfTwoThreadsNeverInterleave) {
  TTempWorkingDirectory directory;
  const std::string lineA = "[SnglSolution,  1thrd(s)] Test #1 M0 ok (12 msec).\n";
  const std::string lineB = "[AllSolutions,  4^2thrd(s)] Test #2 M1 failed:\n\tfound:\n\n1. d1-b3\n\tshould be:\n\n";
  auto writer = [](const std::string& text) {
    for (int i = 0; i < 300; ++i) AppendToRegressionTestLog(text);
  };
  std::thread a(writer, lineA), b(writer, lineB);
  a.join();
  b.join();
  std::ifstream file(GetRegressionTestLogFileName());
  std::stringstream content;
  content << file.rdbuf();
  std::string rest = content.str();
  int countA = 0, countB = 0;
  // Peels whole texts off the front. Neither text begins with the other, so each step has one
  // reading, and a torn or mixed text matches neither and stops the test.
  while (!rest.empty()) {
    if (rest.starts_with(lineA)) {
      rest.erase(0, lineA.size());
      ++countA;
    } else {
      ASSERT_TRUE(rest.starts_with(lineB));
      rest.erase(0, lineB.size());
      ++countB;
    }
  }
  EXPECT_EQ(countA, 300);
  EXPECT_EQ(countB, 300);
}

// A lost text is told once until the log takes texts again; a link
// planted at the log's name is not followed.
TEST(RegressionLog, ALostTextIsToldOnceInARow) {
  TTempWorkingDirectory directory;
  TRecordingHost host(TMessageAnswer::Ok);
  const std::string told = "Error: Error writing to file " + GetRegressionTestLogFileName();
  std::ofstream("victim") << "precious\n";
  std::filesystem::create_symlink(std::filesystem::absolute("victim"), GetRegressionTestLogFileName());
  AppendToRegressionTestLog("lost\n");
  AppendToRegressionTestLog("lost\n");
  EXPECT_EQ(host.m_vTexts, std::vector<std::string>{told});
  // With the link gone the next append succeeds, which ends the row of losses; that is why the
  // loss after it is told a second time.
  std::filesystem::remove(GetRegressionTestLogFileName());
  AppendToRegressionTestLog("kept\n");
  std::filesystem::rename(GetRegressionTestLogFileName(), "kept.log");
  std::filesystem::create_directory(GetRegressionTestLogFileName());  // a folder in its place
  AppendToRegressionTestLog("lost\n");
  EXPECT_EQ(host.m_vTexts, (std::vector<std::string>{told, told}));
  std::ifstream victim("victim");
  std::stringstream content;
  content << victim.rdbuf();
  EXPECT_EQ(content.str(), "precious\n");
}

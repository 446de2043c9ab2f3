// corvanel-cli given what it cannot solve or cannot read, as a careless or
// hostile user gives it: each problem gets a clear error and exit status 2,
// the other problems of the file go on, and nothing is written out of bounds
// (run these under the address-sanitizer preset too).

#include <gtest/gtest.h>

#include <string>

#include "cli_process_support.h"

namespace {

// White to move, no mate in one: the right answer is none.
constexpr const char* NO_MATE_IN_ONE = "2 #1\n{\nFEN: 7k/8/6K1/8/8/8/8/8\nAnswer:\n}\n";

// The ply stack holds a root of 599 plies (#300) and its children; #301 would
// write past it.
TEST_F(CliProcess, TheLongestStipulationIsSearchedAndOneMoveMoreIsRefused) {
  WriteFile("quick.cp", "UTF-8\n1 #300\n{\nFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n");
  for (const char* threads : {"--threads 1", "--threads 8 --levels 3"}) {
    const TCliResult quick = Run(std::string("solve quick.cp ") + threads);
    EXPECT_EQ(quick.m_nStatus, 0) << threads << quick.m_sErr;
    EXPECT_TRUE(Contains(quick.m_sOut, "Prob.#1 M0 Qc3-")) << quick.m_sOut;
  }
  // No mate: the search goes down through every slot until the time is up.
  // (Two knights: a lone knight is seen at once to have no mate.)
  WriteFile("deep.cp", "UTF-8\n1 #300\n{\nFEN: 7k/8/8/8/8/8/8/KNN5\n}\n");
  const TCliResult deep = Run("solve deep.cp --threads 8 --levels 3 --time-limit 1");
  EXPECT_EQ(deep.m_nStatus, 1) << deep.m_sErr;
  EXPECT_TRUE(Contains(deep.m_sOut, "Prob.#1 M0 Solving time limit hit: 1 seconds\n")) << deep.m_sOut;
  // Progress lines belong on a terminal, not in the file standard error goes to.
  EXPECT_FALSE(Contains(deep.m_sErr, "sec(s)") || Contains(deep.m_sErr, "Pass ")) << deep.m_sErr;

  WriteFile("long.cp", "UTF-8\n1 #301\n{\nFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n");
  const TCliResult refused = Run("solve long.cp");
  EXPECT_EQ(refused.m_nStatus, 2);
  EXPECT_EQ(refused.m_sErr,
            "Error parsing problem 1: Invalid number of moves in the stipulation: 301 (1 to 300)\n"
            "when loading file long.cp\n");
}

TEST_F(CliProcess, WhatTheEngineCannotSolveIsAnErrorAndTheFileGoesOn) {
  struct TCase {
    const char* entry;
    const char* message;
    bool bNoted;  // the note on too many pawns and queens comes first
  };
  const TCase cases[] = {
      // More moves than the move lists hold: twenty queens.
      {"1 #2\n{\nFEN: kn2QQQ1/ppQ4Q/Q6Q/1Q5Q/3Q3Q/Q6Q/Q5Q1/1QQQQQ1K\n}\n",
       "More figures of one colour than a game can produce", true},
      // Black has only a king: a selfmate judged as a directmate would pass.
      {"1 s#1\n{\nFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\nAnswer: Kf8-g7\n}\n",
       "Only mate problems (type=1) supported currently.", false},
      // The console has no thread that plays a moves-only problem.
      {"1\n{\nFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n",
       "A problem without stipulation (moves only) cannot be solved from the console.", false},
  };
  const std::string note = "\nNote: There are more than 9 queens and pawns of the same color.";
  for (const TCase& c : cases) {
    WriteFile("mixed.cp", std::string("UTF-8\n") + c.entry + NO_MATE_IN_ONE);
    for (const char* verb : {"solve", "regress"}) {
      const TCliResult result = Run(std::string(verb) + " mixed.cp --threads 1");
      EXPECT_EQ(result.m_nStatus, 2) << verb << " " << c.entry;
      const size_t error = result.m_sErr.find("Thread solving problem 1. \"\" completed with error:\n\n");
      EXPECT_EQ(result.m_sErr.starts_with(note), c.bNoted) << result.m_sErr;
      EXPECT_TRUE(c.bNoted ? error != std::string::npos : error == 0) << result.m_sErr;
      EXPECT_TRUE(Contains(result.m_sErr, c.message)) << result.m_sErr;
      EXPECT_TRUE(Contains(result.m_sOut, "Test #2 M0 ok")) << verb << " " << result.m_sOut;
      EXPECT_FALSE(Contains(result.m_sOut, "Test #1")) << result.m_sOut;
    }
  }
}

TEST_F(CliProcess, InputThatIsNoProblemFileIsRefusedAtOnce) {
  const TCliResult device = Run("solve /dev/zero");
  EXPECT_EQ(device.m_nStatus, 2);
  EXPECT_EQ(device.m_sErr, "Error opening file: /dev/zero (not a regular file)\n");
}

TEST_F(CliProcess, TextsOfTheFileReachTheTerminalEscaped) {
  // The king in check makes the run end with an error that names the problem.
  WriteFile("title.cp", "UTF-8\n1 #1\n{\nD: \x1b[2J\x1b]0;T\x07\nFEN: k7/8/8/8/8/8/8/R3K3\n}\n");
  const TCliResult error = Run("solve title.cp --threads 1");
  EXPECT_EQ(error.m_nStatus, 2);
  EXPECT_TRUE(error.m_sErr.starts_with("Thread solving problem 1. \"\\x1B[2J\\x1B]0;T\\x07\" completed with error"))
      << error.m_sErr;
  EXPECT_EQ(error.m_sErr.find('\x1b'), std::string::npos);
}

TEST_F(CliProcess, ResultsThatCannotBeWrittenAreAnError) {
  WriteFile("one.cp", std::string("UTF-8\n") + NO_MATE_IN_ONE);
  const TCliResult full = Run("solve one.cp --threads 1", "/dev/full");
  EXPECT_EQ(full.m_nStatus, 2);
  EXPECT_TRUE(full.m_sErr.ends_with("Cannot write the results to standard output.\n")) << full.m_sErr;
}

TEST_F(CliProcess, TheCommentCompatibilityModeNamesTheFileItReads) {
  WriteFile("options.ini", "[chess]\nLichessLevels=-1\nCommentCompatibilityMode=1\n");
  WriteFile("one.cpx", std::string("UTF-8\n") + NO_MATE_IN_ONE);
  const TCliResult result = Run("solve one.cp --threads 1");
  EXPECT_EQ(result.m_nStatus, 0) << result.m_sErr;
  EXPECT_EQ(result.m_sErr, "Reading one.cpx (CommentCompatibilityMode=1 in options.ini)\n");
}

}  // namespace

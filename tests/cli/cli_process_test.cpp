// corvanel-cli run as a process in a fresh current directory: its output,
// its files and its exit status.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cli_process_support.h"

namespace {

namespace fs = std::filesystem;

// A mate in 5 asked as a mate in 7: seconds of work even for 8 threads.
constexpr const char* SLOW_MATE =
    "UTF-8\n1 #7\n{\nFEN: 6bb/1Kp1n1N1/1p2B2p/1ppPN2Q/1P1Pkp1P/1R2r1B1/2P2Pqn/3Rr3\nAnswer: e5-f3\n}\n";

// White to move, no mate in one: the right answer is none.
constexpr const char* NO_MATE_IN_ONE = "UTF-8\n1 #1\n{\nDescription: no mate\nFEN: 7k/8/6K1/8/8/8/8/8\nAnswer:\n}\n";

TEST_F(CliProcess, HelpAndUsageErrors) {
  TCliResult help = Run("--help");
  EXPECT_EQ(help.m_nStatus, 0);
  EXPECT_TRUE(help.m_sOut.starts_with("Usage: corvanel-cli solve FILE")) << help.m_sOut;

  // In turn: no verb, no file, an unknown option, a thread count of 0, an unknown verb and an
  // option given twice. Each is told on standard error alone, so a script that reads standard
  // output never takes the usage text for results.
  for (const char* arguments : {"", "solve", "solve x.cp --fast", "solve x.cp --threads 0", "bogus x.cp",
                                "solve x.cp --threads 4 --threads 8"}) {
    TCliResult error = Run(arguments);
    EXPECT_EQ(error.m_nStatus, 2) << arguments;
    EXPECT_TRUE(error.m_sErr.starts_with("corvanel-cli: ")) << error.m_sErr;
    EXPECT_TRUE(Contains(error.m_sErr, "Usage:")) << arguments;
    EXPECT_TRUE(error.m_sOut.empty()) << arguments;
  }
  // A run that solves writes this log, so its absence after all the calls above shows that they
  // ended at their arguments.
  EXPECT_FALSE(fs::exists(m_Directory / "rarovORO.log")) << "nothing started";
}

TEST_F(CliProcess, FileErrorsGiveTheReadersMessage) {
  TCliResult missing = Run("solve missing.cp");
  EXPECT_EQ(missing.m_nStatus, 2);
  EXPECT_EQ(missing.m_sErr, "Error opening file: missing.cp\n");

  // The last rank claims 9 empty squares where a rank has 8.
  WriteFile("bad.cp", "UTF-8\n1 #1\n{\nFEN: 7k/8/6K1/8/8/8/Q7/9\n}\n");
  TCliResult bad = Run("solve bad.cp");
  EXPECT_EQ(bad.m_nStatus, 2);
  EXPECT_EQ(bad.m_sErr, "Error parsing problem 1: Improper FEN code\nwhen loading file bad.cp\n");
  // The file is refused as a whole, before any problem is solved, so there is no tally either.
  EXPECT_FALSE(Contains(bad.m_sOut, "passed")) << bad.m_sOut;

  WriteFile("one.cp", NO_MATE_IN_ONE);
  TCliResult unknown = Run("solve one.cp --id 9");
  EXPECT_EQ(unknown.m_nStatus, 2);
  EXPECT_EQ(unknown.m_sErr, "No problem with id 9 in one.cp\n");
}

TEST_F(CliProcess, JudgesTheAnswerAndWritesTheProgramLog) {
  WriteFile("one.cp", NO_MATE_IN_ONE);
  TCliResult ok = Run("solve one.cp --threads 1");
  EXPECT_EQ(ok.m_nStatus, 0) << ok.m_sErr;
  EXPECT_TRUE(Contains(ok.m_sOut, "[SnglSolution,  1thrd(s)] Test #1 M0 ok (")) << ok.m_sOut;
  EXPECT_TRUE(ok.m_sOut.ends_with("\n1 passed, 0 failed\n")) << ok.m_sOut;
  const std::string log = ReadFile("rarovORO.log");
  EXPECT_TRUE(Contains(log, ": Program opened (")) << log;
  EXPECT_TRUE(Contains(log, "7k/8/6K1/8/8/8/8/8 w - - 0 1 #1: Engine has completed: no solution (0")) << log;
  EXPECT_TRUE(Contains(log, ": Program close (")) << log;

  // The same position, now with a move stored as its answer. The engine still finds nothing, so
  // the list under "found" is empty, and the status is 1 for a wrong result, not 2 as for an
  // error.
  WriteFile("wrong.cp", "UTF-8\n1 #1\n{\nFEN: 7k/8/6K1/8/8/8/8/8\nAnswer: g6-g7\n}\n");
  TCliResult wrong = Run("solve wrong.cp --threads 1");
  EXPECT_EQ(wrong.m_nStatus, 1);
  EXPECT_TRUE(
      Contains(wrong.m_sOut, "[SnglSolution,  1thrd(s)] Test #1 M0 failed:\n\tfound:\n\n\tshould be:\n\n1. g6-g7\n"))
      << wrong.m_sOut;
  EXPECT_TRUE(wrong.m_sOut.ends_with("0 passed, 1 failed\n")) << wrong.m_sOut;
}

// libcurl and the libraries below it cost a short run more than its search:
// a run that asks no server does not load them. The dynamic loader's log of
// each process goes to ld.<pid>; the shell that starts the program loads
// none of them either.
TEST_F(CliProcess, ARunThatAsksNoServerDoesNotLoadTheHttpsLibrary) {
  WriteFile("one.cp", NO_MATE_IN_ONE);
  const std::string prefix = (m_Directory / "ld").string();
  // The variables reach the program through the environment that the shell started by Run
  // inherits.
  setenv("LD_DEBUG", "files", 1);
  setenv("LD_DEBUG_OUTPUT", prefix.c_str(), 1);
  const TCliResult result = Run("solve one.cp --threads 2");
  // Cleared before the first assertion, because a failing ASSERT leaves the test at once and the
  // loader would go on tracing the processes of later tests.
  unsetenv("LD_DEBUG");
  unsetenv("LD_DEBUG_OUTPUT");
  ASSERT_EQ(result.m_nStatus, 0) << result.m_sErr;
  std::string loads;
  for (const auto& entry : fs::directory_iterator(m_Directory))
    if (entry.path().filename().string().starts_with("ld.")) loads += ReadFile(entry.path().filename().string());
  // Without this check an empty log would pass the next one, as it does not contain libcurl
  // either.
  EXPECT_TRUE(Contains(loads, "libtbb")) << "the loader's log was written";
  EXPECT_FALSE(Contains(loads, "libcurl")) << loads;
}

TEST_F(CliProcess, AnEngineErrorNamesTheProblem) {
  // The rook on a1 already checks the king on a8 along the open file while White is to move, which
  // no legal game reaches.
  WriteFile("illegal.cp", "UTF-8\n1 #1\n{\nDescription: checked\nFEN: k7/8/8/8/8/8/8/R3K3\nAnswer:\n}\n");
  TCliResult error = Run("solve illegal.cp --threads 1");
  // The problem counts as failed in the tally, but the status is 2: an engine error outranks the 1
  // of a wrong answer.
  EXPECT_EQ(error.m_nStatus, 2);
  EXPECT_TRUE(error.m_sErr.starts_with("Thread solving problem 1. \"checked\" completed with error:\n\n")) << error.m_sErr;
  EXPECT_TRUE(error.m_sOut.ends_with("0 passed, 1 failed\n")) << error.m_sOut;
}

TEST_F(CliProcess, TheCommandLineTakesPrecedenceOverTheSettings) {
  // This replaces the file SetUp wrote, so the line that keeps the online tablebase off has to be
  // repeated.
  WriteFile("options.ini", "[chess]\nLichessLevels=-1\nMultithreadingLevels=1\n");
  WriteFile("one.cp", NO_MATE_IN_ONE);
  EXPECT_TRUE(Contains(Run("solve one.cp --threads 2").m_sOut, "[SnglSolution,  2thrd(s)] Test #1"));
  // The settings say one level and the command line three, and the head of the result line shows
  // which one won: 2^3 stands for 2 threads on 3 levels, while a single level shows the thread
  // count alone.
  const TCliResult levels = Run("solve one.cp --threads 2 --levels 3");
  EXPECT_TRUE(Contains(levels.m_sOut, "[SnglSolution,  2^3thrd(s)] Test #1")) << levels.m_sOut;
  // A level runs at most 64 threads, and the line says so.
  EXPECT_TRUE(Contains(Run("solve one.cp --threads 127").m_sOut, "[SnglSolution, 64thrd(s)] Test #1"));
  // A thread count in the problem's own stipulation gives way as well: 4 there, 1 on the command
  // line, and the run uses 1.
  WriteFile("own.cp", "UTF-8\n1 #1 THREADS 4\n{\nFEN: 7k/8/6K1/8/8/8/8/8\nAnswer:\n}\n");
  EXPECT_TRUE(Contains(Run("solve own.cp --threads 1").m_sOut, "[SnglSolution,  1thrd(s)] Test #1"));
}

TEST_F(CliProcess, RegressRunsEachProblemPlainAndMirroredAndKeepsTheOldLog) {
  WriteFile("one.cp", NO_MATE_IN_ONE);
  WriteFile("RegressionTest_8_0_0__1004.log", "earlier\n");
  // One problem gives two runs, M0 plain and M1 mirrored, hence 2 passed in the tally.
  TCliResult regress = Run("regress one.cp --threads 1");
  EXPECT_EQ(regress.m_nStatus, 0) << regress.m_sErr;
  EXPECT_TRUE(Contains(regress.m_sOut, "Test #1 M0 ok (")) << regress.m_sOut;
  EXPECT_TRUE(Contains(regress.m_sOut, "Test #1 M1 ok (")) << regress.m_sOut;
  EXPECT_TRUE(regress.m_sOut.ends_with("2 passed, 0 failed\n")) << regress.m_sOut;
  EXPECT_EQ(ReadFile("RegressionTest_8_0_0__1004.log.BAK"), "earlier\n");
  EXPECT_TRUE(Contains(ReadFile("RegressionTest_8_0_0__1004.log"), "Test #1 M1 ok ("));
}

// A mate in 2 of the public set with its main variant walked by the engine
// threads and the best defence after the key named.
std::string WalkedMateInTwo(const char* options, const char* blackDefence) {
  // Only the variant takes blackDefence; the LookForBestDefencesAfter option names Kd8-e7 in every
  // case. A different defence therefore sets the variant against what the engine finds.
  return std::string("UTF-8\n1 #2 GUICHECK 1 ") + options +
         " LookForBestDefencesAfter(Kf8-g7 ; Kd8-e7)\n//!VARIANTS\n//!{Main variant} Kf8-g7 " + blackDefence +
         " Qc3-e5\n//!ENDVARIANTS\n{\nFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\nAnswer: f8-g7\n}\n";
}

TEST_F(CliProcess, RegressWalksTheMainVariantWithTheEngineThreads) {
  WriteFile("walk.cp", WalkedMateInTwo("", "Kd8-e7"));
  const TCliResult right = Run("regress walk.cp --threads 1");
  EXPECT_EQ(right.m_nStatus, 0) << right.m_sOut << right.m_sErr;
  EXPECT_FALSE(Contains(right.m_sOut, "Failed:")) << right.m_sOut;
  EXPECT_TRUE(right.m_sOut.ends_with("2 passed, 0 failed\n")) << right.m_sOut;

  // Kd8-c7 is not the defence the engine finds, so the walk must fail and name both moves. The key
  // itself is still right, which leaves one pass beside the one failure.
  WriteFile("wrong.cp", WalkedMateInTwo("NoMirror", "Kd8-c7"));
  const TCliResult wrong = Run("regress wrong.cp --threads 1");
  EXPECT_EQ(wrong.m_nStatus, 1);
  EXPECT_TRUE(Contains(wrong.m_sOut, "Failed: Error in best defence:\n\nexpected Kd8-c7\nfound Kd8-e7\n")) << wrong.m_sOut;
  const std::string log = ReadFile("RegressionTest_8_0_0__1004.log");
  // The first and the last position agree only if the text does not occur twice.
  EXPECT_EQ(log.find("Failed:"), log.rfind("Failed:")) << "exactly one failed check: " << log;
  EXPECT_TRUE(wrong.m_sOut.ends_with("1 passed, 1 failed\n")) << wrong.m_sOut;
}

TEST_F(CliProcess, SolvesTheSampleProblems) {
  CopySampleProblems();
  TCliResult sample = Run("solve sample_problems.cp --threads 1");
  EXPECT_EQ(sample.m_nStatus, 0) << sample.m_sOut << sample.m_sErr;
  const int lines = CountTestLines(sample.m_sOut);
  // The expected tally is built from the counted lines, so problems can be added to the sample
  // file without a change here. A single failure breaks the match.
  EXPECT_TRUE(sample.m_sOut.ends_with("\n" + std::to_string(lines) + " passed, 0 failed\n")) << sample.m_sOut;
  // Guards against an empty run, for which "0 passed, 0 failed" would agree with zero lines.
  EXPECT_GE(lines, 8);
}

TEST_F(CliProcess, ATimeLimitHitIsAFailure) {
  WriteFile("slow.cp", SLOW_MATE);
  // The search needs far longer than the one second allowed, so the limit decides the result on
  // any machine. It counts like a wrong answer: status 1, one failure.
  TCliResult slow = Run("solve slow.cp --threads 1 --time-limit 1");
  EXPECT_EQ(slow.m_nStatus, 1);
  EXPECT_TRUE(Contains(slow.m_sOut, "[SnglSolution,  1thrd(s)] Test #1 M0 failed: Solving time limit hit: 1 seconds\n"))
      << slow.m_sOut;
  EXPECT_TRUE(slow.m_sOut.ends_with("0 passed, 1 failed\n"));
}

// The problems after the one the stop cut are never solved: they count as
// interrupted too.
TEST_F(CliProcess, AStoppedRunIsInterruptedNotPassedNorFailed) {
  // The second problem is quick to solve, so a result line for it would show that the run went on
  // after the stop.
  WriteFile("slow.cp", std::string(SLOW_MATE) + "2 #1\n{\nFEN: 7k/8/6K1/8/8/8/8/6R1\nAnswer: g1-h1\n}\n");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const TCliResult stopped = RunAndSignalWhileSolving({"solve", "slow.cp", "--threads", "1"}, signal);
    EXPECT_EQ(stopped.m_nStatus, 1) << signal;
    EXPECT_TRUE(Contains(stopped.m_sOut, "[SnglSolution,  1thrd(s)] Test #1 M0 interrupted (")) << stopped.m_sOut;
    EXPECT_FALSE(Contains(stopped.m_sOut, "Test #2")) << stopped.m_sOut;
    EXPECT_TRUE(stopped.m_sOut.ends_with("\n0 passed, 0 failed, 2 interrupted\n")) << stopped.m_sOut;
    // Standard error holds the progress lines too, so only its end is compared.
    EXPECT_TRUE(stopped.m_sErr.ends_with("Interrupted.\n")) << signal;
  }

  // The regression log says so too, and the mirrored run never starts.
  const TCliResult regress =
      RunAndSignalWhileSolving({"regress", "slow.cp", "--threads", "8", "--levels", "2"}, SIGINT);
  EXPECT_EQ(regress.m_nStatus, 1);
  // Two problems would make four runs here, yet the tally is 2: the problem that was cut and the
  // one never begun count once each, without their mirrored runs.
  EXPECT_TRUE(regress.m_sOut.ends_with("\n0 passed, 0 failed, 2 interrupted\n")) << regress.m_sOut;
  const std::string log = ReadFile("RegressionTest_8_0_0__1004.log");
  EXPECT_TRUE(Contains(log, "[SnglSolution,  8^2thrd(s)] Test #1 M0 interrupted (")) << log;
  EXPECT_FALSE(Contains(log, " ok ") || Contains(log, "M1")) << log;
}

// A mirrored run left out for castling is said among the result lines and
// counted in the tally, and fails nothing.
TEST_F(CliProcess, RegressSaysWhichMirroredRunsCastlingLeftOut) {
  // The king on e1 and the rook on a1 stand where White could still castle, and a mirrored board
  // would take them off those squares.
  WriteFile("castling.cp", "UTF-8\n1 #1\n{\nFEN: 7k/8/6Q1/8/8/8/8/R3K3\nAnswer: a1-a8\n}\n");
  const TCliResult regress = Run("regress castling.cp --threads 1");
  EXPECT_EQ(regress.m_nStatus, 0) << regress.m_sErr;
  EXPECT_TRUE(Contains(regress.m_sOut, "Test #1 M0 ok (")) << regress.m_sOut;
  EXPECT_TRUE(regress.m_sOut.ends_with("\nTest #1 M1 skipped (castling possibilities)\n"
                                       "1 passed, 0 failed, 1 mirrored run(s) skipped (castling)\n"))
      << regress.m_sOut;
}

TEST_F(CliProcess, RegressGoesOnAfterPositionsTheEngineRefuses) {
  // An empty board, a pawn on d1 and two kings side by side, each refused for its own reason, and
  // then a problem that can be solved to show that the run reaches it.
  WriteFile("refused.cp",
            "UTF-8\n"
            "1 #2\n{\nFEN: 8/8/8/8/8/8/8/8\n}\n"
            "2 #2\n{\nFEN: 4k3/8/8/8/8/8/8/K2P4\n}\n"
            "3 #2\n{\nFEN: 8/8/8/8/8/8/8/Kk6\n}\n"
            "4 #1\n{\nFEN: 7k/8/6K1/8/8/8/8/8\nAnswer:\n}\n");
  const TCliResult regress = Run("regress refused.cp --threads 1");
  EXPECT_EQ(regress.m_nStatus, 2);
  for (const char* error : {"Illegal number of kings.", "Pawns cannot occupy 1st nor 8th line of the chessboard.",
                            "Both kings attacked."})
    EXPECT_TRUE(Contains(regress.m_sErr, error)) << regress.m_sErr;
  EXPECT_TRUE(Contains(regress.m_sOut, "Test #4 M1 ok (")) << regress.m_sOut;
  // One error line per refused problem, then the summary.
  EXPECT_TRUE(regress.m_sOut.ends_with("\n2 passed, 3 failed\n")) << regress.m_sOut;
}

}  // namespace

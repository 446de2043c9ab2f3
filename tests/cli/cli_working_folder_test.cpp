// corvanel-cli among the files of its working folder as a careless or
// hostile user leaves them: a pipe, a link to /dev/zero or a huge file in
// place of a file it reads is refused at once with a message naming it, and
// the solution is found all the same; runs in one folder share the
// regression log without losing an entry of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "cli_process_support.h"
#include "codecs/lz4_codec.h"
#include "support/hostile_files.h"

namespace {

namespace fs = std::filesystem;

// Two directmates: one of ten men, which never asks the online tablebase
// even with the default settings, and one of three men, whose root loads the
// tablebase cache file. Their roots name the database and cache files.
constexpr const char* TEN_MEN = "UTF-8\n1 #7\n{\nFEN: 8/8/8/1p4p1/pP2N3/P4P1p/5K2/7k\n}\n";
constexpr const char* THREE_MEN = "UTF-8\n1 #9\n{\nFEN: 8/8/8/3k4/8/8/8/KQ6\n}\n";
constexpr const char* THREE_MEN_ID = "x400000600000.0";

TEST_F(CliProcess, FilesThatAreNoRegularFilesOfTheirSizeAreRefusedAtOnce) {
  WriteFile("ten.cp", TEN_MEN);
  WriteFile("three.cp", THREE_MEN);
  fs::create_directories(m_Directory / "SolvedProblemsDB");
  fs::create_directories(m_Directory / "SavedTmpSyzygyData");
  fs::create_directories(m_Directory / "SavedTmpRegisterData");
  WriteFile("SavedTmpRegisterData/AutoSave.tmpReg", "an auto-saved register");  // its settings are read
  struct TPlace {
    std::string m_sFile;
    bool m_bFollowsLinks;   // a link is read through to what it names
    const char* m_sSolve;   // the command
    const char* m_sResult;  // and its result line
  };
  const std::string three = THREE_MEN_ID;
  const TPlace places[] = {
      {"options.ini", true, "solve ten.cp --threads 2", "Prob.#1 M0 Ne4-g3"},
      {"SavedTmpRegisterData/AutoSave.tmpReg.ini", true, "solve ten.cp --threads 2", "Prob.#1 M0 Ne4-g3"},
      {"SolvedProblemsDB/" + three + ".cspdb", false, "solve three.cp --threads 2", "Prob.#1 M0 Qb1-"},
      {"SolvedProblemsDB/" + three + ".cpdb", false, "solve three.cp --threads 2", "Prob.#1 M0 Qb1-"},
      {"SavedTmpSyzygyData/" + three + ".lichess", false, "solve three.cp --threads 2", "Prob.#1 M0 Qb1-"},
  };
  for (const TPlace& place : places) {
    for (const THostileFile kind : {THostileFile::Pipe, THostileFile::LinkToZero, THostileFile::Huge}) {
      SCOPED_TRACE(place.m_sFile + ": " + HostileFileName(kind));
      PlantHostileFile(m_Directory / place.m_sFile, kind, uint64_t{100} << 20);
      // The bound catches a run that waits on the pipe; it leaves the solve
      // and its keys' length search room in a sanitizer's build on a busy
      // machine (7 s there when idle, a third of a second here).
      const TCliResult result = RunWithin(60, place.m_sSolve);
      EXPECT_EQ(result.m_nStatus, 0) << result.m_sErr;
      EXPECT_TRUE(Contains(result.m_sOut, place.m_sResult)) << result.m_sOut;
      const char* reason = kind == THostileFile::Huge                          ? "larger than "
                           : kind == THostileFile::Pipe || place.m_bFollowsLinks ? "not a regular file"
                                                                                 : "a symbolic link";
      EXPECT_TRUE(Contains(result.m_sErr, fs::path(place.m_sFile).filename().string())) << result.m_sErr;
      EXPECT_TRUE(Contains(result.m_sErr, reason)) << result.m_sErr;
    }
    fs::remove(m_Directory / place.m_sFile);
    if (place.m_sFile == "options.ini") WriteFile("options.ini", "[chess]\nLichessLevels=-1\n");
  }
}

// The keys a result line lists after its head, in any order, without the
// length a short one is named with; the line ends with its time.
std::set<std::string> KeysOfLine(const std::string& output, const std::string& head) {
  const size_t start = output.find(head);
  if (start == std::string::npos) return {};
  const size_t from = start + head.size(), to = output.rfind(" (", output.find('\n', from));
  std::set<std::string> keys;
  std::istringstream list(output.substr(from, to - from));
  for (std::string key; std::getline(list >> std::ws, key, ',');) keys.insert(key.substr(0, key.find(" (#")));
  return keys;
}

// Precalculated data of king and rook against king rewritten by hand with
// every value 1 at the right size, as the plain value file or as the packed
// LZ4 copy, neither sealed as the program seals its data: the file is
// refused with a message naming it, and the key sets stay those of a solve
// without data.
TEST_F(CliProcess, PrecalculatedDataRewrittenByHandChangeNoKey) {
  WriteFile("krk.cp",
            "UTF-8\n1 #6 AllSolutions\n{\nFEN: 8/5K2/8/8/8/2R5/7k/8\n}\n"
            "2 #6 AllSolutions\n{\nFEN: 7k/8/3KR3/8/8/8/8/8\n}\n");
  const std::string ones(40960, char(1));  // one value for every index of the type
  uint8_t* packed = nullptr;
  size_t length = 0;
  ASSERT_TRUE(EncodeLZ4eBlock(reinterpret_cast<const uint8_t*>(ones.data()), ones.size(), packed, length));
  const std::string lz4(reinterpret_cast<const char*>(packed), length);
  std::free(packed);
  fs::create_directories(m_Directory / "Precalc");
  for (const auto& [name, bytes] : {std::pair{"R.precalc", ones}, std::pair{"R.precalc.lz4", lz4}}) {
    SCOPED_TRACE(name);
    WriteFile("Precalc/" + std::string(name), bytes);
    const TCliResult result = RunWithin(120, "solve krk.cp --threads 8");
    EXPECT_EQ(result.m_nStatus, 0) << result.m_sErr;
    EXPECT_TRUE(Contains(result.m_sOut, "Prob.#1 M0 No solution")) << result.m_sOut;
    EXPECT_EQ(KeysOfLine(result.m_sOut, "Prob.#2 M0 "), (std::set<std::string>{"Re6-e7", "Re6-f6", "Kd6-d7", "Kd6-e7"}))
        << result.m_sOut;
    EXPECT_TRUE(Contains(result.m_sErr, std::string(name) + ": the file carries no checksum")) << result.m_sErr;
    fs::remove(m_Directory / "Precalc" / name);
  }
}

// "off" reads as 0, which still asks the tablebase at the root: the user is
// told, whether the file's lines end in LF or, as on old Macintoshes, in CR.
TEST_F(CliProcess, SettingsThatAreNoNumbersAreTold) {
  WriteFile("ten.cp", TEN_MEN);
  for (const char* settings : {"[chess]\nLichessLevels=off\n", "[chess]\rLichessLevels=off\r"}) {
    WriteFile("options.ini", settings);
    const TCliResult result = RunWithin(60, "solve ten.cp --threads 2");
    EXPECT_EQ(result.m_nStatus, 0);
    EXPECT_TRUE(
        Contains(result.m_sErr, "Warning: Values in options.ini that are not numbers:\nLichessLevels=off (read as 0)"))
        << result.m_sErr;
  }
}

// On a full disk the logs and the database keep nothing of the run: each
// file is named, the run ends with status 2, not as a success, and the files
// of before stay whole.
TEST_F(CliProcess, AResultThatCannotBeWrittenIsNamedAndFailsTheRun) {
  WriteFile("ten.cp", TEN_MEN);  // a mate in seven, which the database keeps
  WriteFile("rarovORO.log", "earlier\n");
  WriteFile("RegressionTest_8_0_0__1004.log", "earlier\n");
  const std::string programLog = "Error: Error writing to file " + (m_Directory / "rarovORO.log").string() + "\n";
  for (const bool bRegress : {false, true}) {
    const TCliResult result = RunOnAFullDisk(bRegress ? "regress ten.cp --threads 2" : "solve ten.cp --threads 2");
    SCOPED_TRACE(result.m_sErr);
    EXPECT_EQ(result.m_nStatus, 2);
    EXPECT_TRUE(Contains(result.m_sOut, "Prob.#1 M0 Ne4-g3")) << result.m_sOut;
    EXPECT_TRUE(result.m_sErr.starts_with(programLog));
    EXPECT_EQ(result.m_sErr.find(programLog, 1), std::string::npos) << "told once";
    EXPECT_TRUE(Contains(result.m_sErr, "Error: Error writing to file SolvedProblemsDB/"));
    EXPECT_EQ(Contains(result.m_sErr, "Error: Error writing to file RegressionTest_8_0_0__1004.log\n"), bRegress);
  }
  EXPECT_EQ(ReadFile("rarovORO.log"), "earlier\n");
  EXPECT_EQ(ReadFile("RegressionTest_8_0_0__1004.log.BAK"), "earlier\n");
  EXPECT_TRUE(fs::is_empty(m_Directory / "SolvedProblemsDB"));

  // With room again the same runs keep everything and pass.
  const TCliResult kept = Run("solve ten.cp --threads 2");
  EXPECT_EQ(kept.m_nStatus, 0) << kept.m_sErr;
  EXPECT_TRUE(kept.m_sErr.empty()) << kept.m_sErr;
}

// Regression runs started one after the other while the earlier ones still
// run: every result line of every run is kept, in the log or its ".BAK".
TEST_F(CliProcess, RegressRunsInOneFolderLoseNoLogEntry) {
  std::string problems = "UTF-8\n";
  constexpr int PROBLEMS = 30, RUNS = 6;
  for (int id = 1; id <= PROBLEMS; ++id)
    problems += std::to_string(id) + " #1\n{\nFEN: 7k/8/6K1/8/8/8/8/8\nAnswer:\n}\n";
  WriteFile("many.cp", problems);
  WriteFile("RegressionTest_8_0_0__1004.log", "earlier\n");
  std::string command = "cd '" + m_Directory.string() + "' && for run in";
  for (int run = 0; run < RUNS; ++run) command += " " + std::to_string(run);
  command += "; do timeout -s KILL 120 '" + std::string(CORVANEL_CLI_PATH) +
             "' regress many.cp --threads 1 >out$run.txt 2>&1 </dev/null & sleep 0.02; done; wait";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string log = ReadFile("RegressionTest_8_0_0__1004.log.BAK") + ReadFile("RegressionTest_8_0_0__1004.log");
  EXPECT_EQ(CountTestLines(log), RUNS * PROBLEMS * 2);
  EXPECT_EQ(ReadFile("RegressionTest_8_0_0__1004.log.BAK"), "earlier\n");
}

}  // namespace

/*
 * Tests the auto-save of a running problem: a settings file in INI form, a problem file in text
 * form, and the backup of the temporary register they belong to. Each test works in a start
 * directory of its own under the system's temporary folder, named after the process id, and the
 * global start directory is restored afterwards. WriteAutoSaveIni produces the files, which are
 * read back by key or as raw bytes. The process id stored in the settings decides whether a
 * register counts as this process's own when it is moved to the backup.
 */
#include "problems/solving/auto_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "support/hostile_files.h"
#include "support/inform_host.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the carriage returns, which the expected problem text spells out.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AutoSave : public testing::Test {
 protected:
  // The global must be redirected before the folder is created, because GetTmpRegisterFolder takes
  // no path and is expected to lie below it. Squares 4, 7 and 60 are e1, h1 and e8, and 5
  // half-moves make a mate in (5 + 1) / 2 = 3, the stipulation the tests expect.
  void SetUp() override {
    saved = g_wszStartDirectory;
    g_wszStartDirectory = fs::temp_directory_path() / ("corvanel_autosave_" + std::to_string(GetOwnProcessId()));
    fs::remove_all(g_wszStartDirectory);
    fs::create_directories(GetTmpRegisterFolder());
    problem.m_wsDescription = "Study";
    TChessboard& root = *problem.m_pStartChessboard;
    root.SetSquare(4, WHITE_KING);
    root.SetSquare(7, WHITE_ROOK);
    root.SetSquare(60, BLACK_KING);
    root.m_nMoves = root.m_nRootMoves = 5;
  }
  void TearDown() override {
    fs::remove_all(g_wszStartDirectory);
    g_wszStartDirectory = saved;
  }

  // The default "missing" tells an absent key from one stored with an empty value.
  std::string Key(const char* key) {
    return ReadProfileString(GetAutoSaveIniPath(GetAutoSaveTmpRegPath()), "AutoSave", key, "missing");
  }

  fs::path saved;
  TProblem problem;
};

TEST_F(AutoSave, WritesSettingsAndProblemFile) {
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  WriteAutoSaveIni(problem, GetAutoSaveIniPath(GetAutoSaveTmpRegPath()), GetAutoSaveProblemPath());
  EXPECT_EQ(Key("FEN"), "4k3/8/8/8/8/8/8/4K2R");
  EXPECT_EQ(Key("Stipulation"), "3");
  EXPECT_EQ(ReadAutoSaveDescription(GetAutoSaveIniPath(GetAutoSaveTmpRegPath())), "Study");
  EXPECT_EQ(Key("HybridBruteForce"), "0");
  EXPECT_EQ(Key("BruteForce"), "0");
  EXPECT_EQ(Key("AllSolutions"), "1");
  EXPECT_EQ(Key("ProcessId"), std::to_string(GetOwnProcessId()));
  EXPECT_EQ(Key("ProcessFileName"), GetProcessExecutablePath(GetOwnProcessId()));
  EXPECT_EQ(FileText(GetAutoSaveProblemPath()), "1 #3 AllSolutions\r\n{  FEN: 4k3/8/8/8/8/8/8/4K2R\r\n}\r\n");

  problem.m_nSolveMode = SOLVE_SINGLE_SOLUTION;
  WriteAutoSaveIni(problem, GetAutoSaveIniPath(GetAutoSaveTmpRegPath()), GetAutoSaveProblemPath());
  EXPECT_EQ(FileText(GetAutoSaveProblemPath()).substr(0, 7), "1 #3 \r\n");
}

// The text carries a quote, a section header, line breaks, a backslash and blanks at both ends,
// each of which could end or alter an INI value. It must come back unchanged while the real FEN
// key survives the fake one. An empty problem path means that no problem file is written.
TEST_F(AutoSave, DescriptionCannotBreakTheSettingsFile) {
  const std::string description = "  \"[AutoSave]\nFEN=x\r\\n  ";
  problem.m_wsDescription = description;
  const fs::path ini = GetAutoSaveIniPath(GetAutoSaveTmpRegPath());
  WriteAutoSaveIni(problem, ini, "");
  EXPECT_EQ(ReadAutoSaveDescription(ini), description);
  EXPECT_EQ(Key("FEN"), "4k3/8/8/8/8/8/8/4K2R");
  EXPECT_FALSE(fs::exists(GetAutoSaveProblemPath()));
}

// With true the register is moved only if the settings name this process; a missing file or
// another id leaves it in place. With false it is moved whoever owns it, replacing an older
// backup.
TEST_F(AutoSave, BackupOnlyOfTheOwnAutoSaveWhenAsked) {
  const fs::path tmpReg = GetAutoSaveTmpRegPath();
  const fs::path backup = tmpReg.string() + ".BAK";
  std::ofstream(tmpReg) << "new";
  std::ofstream(backup) << "old";
  MoveAutoSaveTmpRegToBackup(true);  // no settings file: owner 0
  EXPECT_TRUE(fs::exists(tmpReg));
  WriteProfileString(GetAutoSaveIniPath(tmpReg), "AutoSave", "ProcessId", std::to_string(GetOwnProcessId() + 1));
  MoveAutoSaveTmpRegToBackup(true);
  EXPECT_TRUE(fs::exists(tmpReg));
  MoveAutoSaveTmpRegToBackup(false);
  EXPECT_FALSE(fs::exists(tmpReg));
  EXPECT_EQ(FileText(backup), "new");

  std::ofstream(tmpReg) << "newer";
  WriteProfileString(GetAutoSaveIniPath(tmpReg), "AutoSave", "ProcessId", std::to_string(GetOwnProcessId()));
  MoveAutoSaveTmpRegToBackup(true);
  EXPECT_EQ(FileText(backup), "newer");
}

// A pipe, a device or a huge file at the settings file's name is read as a
// missing file at once, said once while it stays, and never replaced.
TEST_F(AutoSave, RefusedSettingsFileIsToldAndKeepsNothingWaiting) {
  THangGuard guard(60);
  TInformHost host;
  const fs::path tmpReg = GetAutoSaveTmpRegPath();
  const fs::path ini = GetAutoSaveIniPath(tmpReg);
  std::ofstream(tmpReg) << "register";
  struct TCase {
    THostileFile m_Kind;
    const char* m_sReason;
  };
  const TCase cases[] = {{THostileFile::Pipe, "not a regular file"},
                         {THostileFile::LinkToZero, "not a regular file"},
                         {THostileFile::Huge, "larger than 1 MB"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(HostileFileName(c.m_Kind));
    // Removing the file and asking once while it is absent ends the previous refusal, so each case
    // starts with nothing reported. The messages are cleared only after that, and the four
    // accesses that follow must add exactly one.
    fs::remove(ini);
    MoveAutoSaveTmpRegToBackup(true);  // readable again: a refusal is told anew
    PlantHostileFile(ini, c.m_Kind, uint64_t{1} << 30);
    host.m_Messages.clear();
    MoveAutoSaveTmpRegToBackup(true);
    MoveAutoSaveTmpRegToBackup(true);
    EXPECT_TRUE(fs::exists(tmpReg));
    EXPECT_EQ(ReadAutoSaveDescription(ini), "");
    WriteAutoSaveIni(problem, ini, "");
    EXPECT_EQ(host.m_Messages,
              std::vector<std::string>{"Error: Error reading file " + ini.string() + " (" + c.m_sReason + ")"});
    // Only the huge file is a regular one, so the two sides differ from it to the others together;
    // a write that replaced the pipe or the link would break this.
    EXPECT_NE(fs::symlink_status(ini).type() == fs::file_type::regular, c.m_Kind != THostileFile::Huge);
  }
}

// EscapeIniText puts a quote at each end, which the substr call strips before unescaping. No raw
// line break may remain, since one would split the value over two lines.
TEST(AutoSaveText, EscapingRoundTrips) {
  for (const char* text : {"", "plain", "a\\nb", "line\nend\r\n", "\"quoted\"", "[section]"}) {
    const std::string escaped = EscapeIniText(text);
    EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(UnescapeIniText(escaped.substr(1, escaped.size() - 2)), text);
  }
  EXPECT_TRUE(GetProcessProgramPath(0).empty());
}

}  // namespace

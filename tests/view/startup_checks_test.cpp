#include "view/startup_checks.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "answering_host.h"
#include "app/file_utils.h"
#include "app/settings.h"
#include "engine/run_state.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "support/scoped_setting.h"
#include "support/test_folder.h"
#include "view/view_state.h"

TEST(StartupChecks, ProcessorRuleOfLargeMachines) {
  const TThreadDefaults unchanged{6, 1};
  EXPECT_EQ(ApplyProcessorRule(6, 12, unchanged), (TThreadDefaults{4, 2}));
  EXPECT_EQ(ApplyProcessorRule(6, 8, unchanged), unchanged);
  EXPECT_EQ(ApplyProcessorRule(16, 32, unchanged), (TThreadDefaults{4, 2}));
  EXPECT_EQ(ApplyProcessorRule(36, 72, unchanged), (TThreadDefaults{6, 2}));
  EXPECT_EQ(ApplyProcessorRule(4, 4, unchanged), unchanged);
}

// Every core runs on one level while the threads help one another, and
// without the helping below mate in eight; otherwise, or with the setting
// off, the start-up rule's threads and levels.
TEST(StartupChecks, DefaultThreadsByTheProblemsLength) {
  const TThreadDefaults rule{5, 2};
  struct TCase {
    uint16_t m_nPlies;
    uint8_t m_bAllCores;
    uint8_t m_bHelping;
    TThreadDefaults m_Expected;
  };
  const TCase cases[] = {
      {1, 1, 0, {32, 1}},  {13, 1, 0, {32, 1}}, {14, 1, 0, {32, 1}}, {15, 1, 0, rule}, {31, 1, 0, rule},
      {13, 0, 0, rule},    {3, 0, 0, rule},     {14, 1, 1, {32, 1}}, {15, 1, 1, {32, 1}},
      {31, 1, 1, {32, 1}}, {15, 0, 1, rule},    {3, 0, 1, rule},
  };
  for (const TCase& entry : cases) {
    TScopedSetting allCores(g_bAllCoresBelowMateInEight, entry.m_bAllCores);
    TScopedSetting helping(g_bHelpRunningFirstMoves, entry.m_bHelping);
    EXPECT_EQ(DefaultThreadsForPlies(entry.m_nPlies, 32, rule), entry.m_Expected)
        << entry.m_nPlies << " plies, setting " << int(entry.m_bAllCores) << ", helping " << int(entry.m_bHelping);
  }
}

// The window's defaults are chosen by length until the user sets threads
// of their own; then those, marked as the user's.
TEST(StartupChecks, TheWindowsThreadsAreTheDefaultsUntilTheUserSetsThem) {
  TScopedSetting threads(g_nEngineThreads, uint64_t{3});
  TScopedSetting levels(g_nMultithreadingLevels, uint8_t{2});
  TScopedSetting own(g_bEngineThreadsOfUser, false);
  TScopedSetting noHelping(g_bHelpRunningFirstMoves, 0);
  const TScopedProcessorCounts machine(12, 6);
  const TThreadSetting shortProblem = WindowThreadSetting(9);
  EXPECT_EQ(shortProblem.m_nThreads, 6);
  EXPECT_EQ(shortProblem.m_nLevels, 1);
  EXPECT_FALSE(shortProblem.m_bUsersOwn);
  const TThreadSetting longProblem = WindowThreadSetting(15);
  EXPECT_EQ(longProblem.m_nThreads, 3);
  EXPECT_EQ(longProblem.m_nLevels, 2);
  EXPECT_FALSE(longProblem.m_bUsersOwn);
  g_bEngineThreadsOfUser = true;
  const TThreadSetting users = WindowThreadSetting(9);
  EXPECT_EQ(users.m_nThreads, 3);
  EXPECT_EQ(users.m_nLevels, 2);
  EXPECT_TRUE(users.m_bUsersOwn);
}

// A level runs at most 64 threads: the window names what a solve runs.
TEST(StartupChecks, TheWindowsThreadsAreThoseThatRun) {
  TScopedSetting own(g_bEngineThreadsOfUser, false);
  const TScopedProcessorCounts machine(192, 96);
  EXPECT_EQ(WindowThreadSetting(9).m_nThreads, 64);
}

TEST(StartupChecks, ASecondProcessFindsTheLockTaken) {
  const auto path = MakeTestFolder("instance_lock") / "corvanel.lock";
  ASSERT_TRUE(TakeInstanceLock(path));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(TakeInstanceLock(path) ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

namespace {

// The auto-save files of an earlier run, owned by the process id given.
class InterruptedAnalysisTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("interrupted");
    m_Register = m_Folder / "AutoSave.tmpReg";
    m_Problems = m_Folder / "AutoSave.cp";
    std::ofstream(m_Register) << "register";
    std::ofstream(m_Problems) << "UTF-8\n";
  }
  void Own(uint32_t processId, const std::string& program) {
    std::ofstream(GetAutoSaveIniPath(m_Register))
        << "[AutoSave]\nProcessId=" << processId << "\nProcessFileName=" << program << "\n";
  }
  // A machine where process 500 runs /usr/bin/corvanel and this one is 100.
  TProcessProbe Probe() const {
    return {[] { return 100u; }, [](uint32_t id) { return id == 100 || id == 500; },
            [](uint32_t id) { return id == 500 ? std::string("/usr/bin/corvanel") : std::string("/usr/bin/me"); }};
  }
  std::filesystem::path m_Folder, m_Register, m_Problems;
};

}  // namespace

TEST_F(InterruptedAnalysisTest, OwnerDecidesWhetherTheRunWasInterrupted) {
  Own(100, "/usr/bin/me");  // our own id: a restart that reused it
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::Resumable);
  Own(500, "/usr/bin/corvanel");  // another running instance owns the files
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::None);
  Own(500, "/usr/bin/corvanel-old");  // the id was reused by another program
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::Resumable);
  Own(700, "/usr/bin/corvanel");  // that process has ended
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::Resumable);
}

TEST_F(InterruptedAnalysisTest, WithoutItsProblemFileTheRunIsOnlyReported) {
  Own(700, "/usr/bin/corvanel");
  std::filesystem::remove(m_Problems);
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::RegisterOnly);
}

TEST_F(InterruptedAnalysisTest, NoRegisterOrNoOwnerIsNoInterruptedRun) {
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::None);  // no .ini
  Own(700, "/usr/bin/corvanel");
  std::filesystem::remove(m_Register);
  EXPECT_EQ(CheckInterruptedAnalysis(m_Register, m_Problems, Probe()), TInterruptedAnalysis::None);
}

// A register of the interrupted analysis that the loader refuses (here one
// without a seal) is moved aside when the analysis is resumed, to a name
// that no backup of a later auto-save takes.
TEST_F(InterruptedAnalysisTest, ARefusedRegisterIsKeptAsideWhenTheAnalysisResumes) {
  const std::filesystem::path start = std::exchange(g_wszStartDirectory, m_Folder);
  const TScopedSetting clearOnStart(g_bClearRegisterOnStartSolving, 1);
  const TScopedSetting skipBackup(g_bSkipAutoSaveBackupOnce, 0);
  const TScopedSetting acceptThreads(g_bAcceptThreadCountOnce, 0);
  const TScopedSetting startOnPaint(g_bStartSolvingOnNextPaint, false);
  const TScopedSetting budget(g_nTempRegMemoryBudgetMB, g_nTempRegMemoryBudgetMB.load());
  TAnsweringHost host;
  const std::filesystem::path saved = GetAutoSaveTmpRegPath();
  std::filesystem::create_directories(saved.parent_path());
  std::ofstream(saved) << "register";
  Own(GetOwnProcessId(), GetProcessExecutablePath(GetOwnProcessId()));
  TProblem problem;
  problem.SetMoves(5);
  problem.GetStartChessboard()->SetInitialPosition();
  PrepareResumedAnalysis(problem);
  EXPECT_TRUE(host.Said("it was not read")) << (host.m_vTexts.empty() ? "" : host.m_vTexts[0]);
  EXPECT_FALSE(std::filesystem::exists(saved));
  for (int autoSave = 0; autoSave < 2; ++autoSave) {
    std::ofstream(saved) << "auto-save " << autoSave;
    MoveAutoSaveTmpRegToBackup(false);
  }
  std::string kept;
  ASSERT_TRUE(ReadWholeFile(saved.string() + ".refused", kept));
  EXPECT_EQ(kept, "register");
  g_wszStartDirectory = start;
}

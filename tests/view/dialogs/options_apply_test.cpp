/*
 * Checks what the options dialog does with its fields: ApplyOptionsDialog reads them and either
 * writes the global settings or refuses with a message and puts back what its earlier steps had
 * changed. The fixture gives its tests the same starting settings, a filled set of fake fields and
 * a fixed 16 GiB of memory, so that the budgets do not depend on the machine. The settings belong
 * to the whole process, which is why scoped objects guard them. The tests at the end cover the
 * memory texts, the path of the ini file, the budget of built problems and the line about threads.
 */
#include "view/dialogs/options_apply.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/file_utils.h"
#include "app/settings.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "support/scoped_setting.h"
#include "support/test_folder.h"
#include "view/fake_fields.h"
#include "view/view_state.h"

namespace {

namespace C = OptionsControl;
constexpr uint64_t GIB = uint64_t(1) << 30;
constexpr uint64_t TOTAL = 16 * GIB;

// The settings in force before each test, and a dialog filled with valid
// values; every test changes only what it is about, and the settings found
// come back.
class OptionsApply : public ::testing::Test {
 protected:
  // Tests also call this between cases, because an accepted case leaves its values in the globals
  // and its messages in the fields.
  void SetUp() override {
    m_Fields = TFakeFields();
    SetTheTestsSettings();
    g_bLogMoves = 0;
    g_bSchedulerThreadPool = 1;
    m_Fields.m_mapTexts = {{C::Threads, "4"},        {C::Levels, "1"},           {C::TempRegRatio, "20"},
                           {C::SchedulerLevels, "6"}, {C::PrecalcRatio, "20"},    {C::TablebaseLevels, "1"},
                           {C::AutoSaveMinutes, "240"}, {C::AutoSaveMB, "256"}};
    m_Fields.m_setChecked = {C::QuickMode, C::SchedulerThreadPool, C::GlobalRulesYes, C::TrayWithCtrl};
  }
  static void SetTheTestsSettings() {
    g_nEngineThreads = 4;
    g_nMultithreadingLevels = 1;
    g_nMaxMemRatioForPrecalculatedData = 20;
    g_nMaxMemRatioForTempReg = 20;
    // Comes after both ratios are set, as the budgets are worked out from them.
    UpdateMemoryBudgets(TOTAL);
    g_nSchedulerLevels = 6;
    g_shLichessLevels = 1;
    g_bEnableManualEngineControl = 0;
  }
  TOptionsApplyResult Apply() { return ApplyOptionsDialog(m_Fields, TOTAL); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& shown : m_Fields.m_vMessages) texts.push_back(shown.m_sText);
    return texts;
  }

  // Built with the fixture, before SetUp changes a setting, so it holds the values found and not
  // those of the test.
  TScopedSettings m_Settings;
  TFakeFields m_Fields;
};

const std::string LEVELS_NOTICE = "Improper value in multithreading levels option: value truncated/adjusted";
const std::string TOO_MANY = "Too many threads and/or multithreading levels.";

}  // namespace

TEST_F(OptionsApply, ThreadsAndLevels) {
  struct TCase {
    const char* m_szThreads;
    const char* m_szLevels;
    bool m_bApplied;
    uint64_t m_nThreads;  // in force afterwards
    int m_nLevels;
    std::vector<std::string> m_vMessages;
  };
  // The limit is on the sum over the levels: 31 threads on 3 levels make 31 + 961 + 29791 = 30783,
  // which fits, while 32 threads reach 32768 on the third level alone. Read unsigned, -3 is a huge
  // number and comes down to 64. The 70 levels are first cut to 64, with a notice, and then
  // refused, which is why that row has two messages.
  const TCase cases[] = {
      {"4", "2", true, 4, 2, {}},                 // 4 + 16 = 20
      {"64", "3", false, 4, 1, {TOO_MANY}},       // 64^3 passes 32767
      {"31", "3", true, 31, 3, {}},               // 30783
      {"32", "3", false, 4, 1, {TOO_MANY}},       // 32768
      {"1", "5", true, 1, 1, {}},                 // one thread forces one level
      {"0", "2", true, 1, 1, {}},                 // 0 threads is 1
      {"-3", "1", true, 64, 1, {}},               // a negative count is read unsigned
      {"4", "0", true, 4, 1, {LEVELS_NOTICE}},    // 0 levels is 1, said
      {"4", "-3", true, 4, 1, {}},                // negative levels are 1, silently
      {"2", "70", false, 4, 1, {LEVELS_NOTICE, TOO_MANY}},  // 64 levels, then too many
      {" 3 ", "x", true, 3, 1, {LEVELS_NOTICE}},  // letters read as 0
  };
  for (const TCase& c : cases) {
    SetUp();
    m_Fields.m_mapTexts[C::Threads] = c.m_szThreads;
    m_Fields.m_mapTexts[C::Levels] = c.m_szLevels;
    const TOptionsApplyResult result = Apply();
    SCOPED_TRACE(std::string(c.m_szThreads) + " ^ " + c.m_szLevels);
    EXPECT_EQ(result.m_bApplied, c.m_bApplied);
    EXPECT_EQ(g_nEngineThreads.load(), c.m_nThreads);
    // The level count is a uint8_t; the cast makes a failure print it as a number and not as a
    // character.
    EXPECT_EQ(int(g_nMultithreadingLevels), c.m_nLevels);
    EXPECT_EQ(Messages(), c.m_vMessages);
    // The flag compares with the 4 threads and 1 level in force before, so the row "4", "0" is
    // applied and still reports no change.
    EXPECT_EQ(result.m_bThreadSettingsChanged, c.m_bApplied && (c.m_nThreads != 4 || c.m_nLevels != 1));
  }
}

TEST_F(OptionsApply, RangesOfTheNumberFields) {
  struct TCase {
    int m_nId;
    const char* m_szText;
    bool m_bApplied;
  };
  // 257 and 65535 are there for their low bits: cut to one byte, 257 would be 1, and as a signed
  // 16-bit number 65535 would be -1, both of them allowed. A blank inside a number is refused,
  // blanks around it are not.
  const TCase cases[] = {
      {C::SchedulerLevels, "10", false}, {C::SchedulerLevels, "257", false}, {C::SchedulerLevels, "", false},
      {C::SchedulerLevels, "abc", false}, {C::SchedulerLevels, "0", true},   {C::SchedulerLevels, "9", true},
      {C::TablebaseLevels, "-1", true},  {C::TablebaseLevels, "255", true},  {C::TablebaseLevels, "-2", false},
      {C::TablebaseLevels, "256", false}, {C::TablebaseLevels, "65535", false}, {C::TablebaseLevels, "x", false},
      {C::TempRegRatio, "100", true},    {C::TempRegRatio, "101", false},    {C::TempRegRatio, "2 0", false},
      {C::PrecalcRatio, "", false},      {C::PrecalcRatio, " 0 ", true},
  };
  for (const TCase& c : cases) {
    SetUp();
    m_Fields.m_mapTexts[c.m_nId] = c.m_szText;
    SCOPED_TRACE(std::to_string(c.m_nId) + " '" + c.m_szText + "'");
    EXPECT_EQ(Apply().m_bApplied, c.m_bApplied);
    EXPECT_EQ(m_Fields.m_vMessages.size(), c.m_bApplied ? 0u : 1u);
  }
  SetUp();
  m_Fields.m_mapTexts[C::SchedulerLevels] = "10";
  Apply();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid number of scheduler levels (min=0, max=9)."});
  SetUp();
  m_Fields.m_mapTexts[C::TablebaseLevels] = "256";
  Apply();
  // Only the address and the range are pinned, and the address comes from GetTablebaseUrl, so it
  // is not repeated here.
  EXPECT_NE(Messages().at(0).find(GetTablebaseUrl() + " (min=-1, max=255)."), std::string::npos);
}

TEST_F(OptionsApply, ARefusedFieldPutsBackWhatTheEarlierStepsChanged) {
  m_Fields.m_mapTexts[C::PrecalcRatio] = "50";
  m_Fields.m_mapTexts[C::TempRegRatio] = "101";
  // Taken before Apply, so this is the limit for 20 percent. The valid 50 must be undone in the
  // ratio and in the limit that follows from it.
  const uint64_t limit = g_nPrecalculatedDataMemoryLimit;
  EXPECT_FALSE(Apply().m_bApplied);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Improper value in field with memory ratio for temporary data."});
  EXPECT_EQ(int(g_nMaxMemRatioForPrecalculatedData), 20);
  EXPECT_EQ(g_nPrecalculatedDataMemoryLimit.load(), limit);

  // A late refusal puts back the tablebase levels, the threads and the manual control.
  SetUp();
  m_Fields.m_mapTexts[C::TablebaseLevels] = "3";
  m_Fields.m_mapTexts[C::Threads] = "8";
  m_Fields.m_setChecked.insert(C::ManualControlYes);
  m_Fields.m_mapTexts[C::AutoSaveMB] = "lots";
  EXPECT_FALSE(Apply().m_bApplied);
  EXPECT_EQ(g_shLichessLevels.load(), 1);
  EXPECT_EQ(g_nEngineThreads.load(), 4u);
  EXPECT_EQ(g_bEnableManualEngineControl.load(), 0);
  ASSERT_EQ(m_Fields.m_vMessages.size(), 2u);  // the manual-control warning, then the refusal
  EXPECT_EQ(m_Fields.m_vMessages[1].m_sText, "Invalid settings for auto save");
  EXPECT_EQ(m_Fields.m_vMessages[1].m_Notice, TDialogNotice::Warning);
}

TEST_F(OptionsApply, AutoSaveAndTheManualControlWarning) {
  struct TCase {
    const char* m_szMinutes;
    const char* m_szMB;
    bool m_bApplied;
  };
  // Empty fields are accepted, but letters and a negative number are not.
  for (const TCase& c : {TCase{"0", "256", true}, TCase{"", "256", true}, TCase{"", "", true},
                         TCase{"abc", "256", false}, TCase{"240", "x", false}, TCase{"-5", "256", false}}) {
    SetUp();
    m_Fields.m_mapTexts[C::AutoSaveMinutes] = c.m_szMinutes;
    m_Fields.m_mapTexts[C::AutoSaveMB] = c.m_szMB;
    SCOPED_TRACE(std::string(c.m_szMinutes) + "/" + c.m_szMB);
    EXPECT_EQ(Apply().m_bApplied, c.m_bApplied);
    if (c.m_bApplied) {
      // atoi gives 0 for the empty text, which is also what an empty field has to store.
      EXPECT_EQ(g_nAutoSaveMinutes.load(), std::atoi(c.m_szMinutes));
    }
  }

  SetUp();
  m_Fields.m_setChecked.insert(C::ManualControlYes);
  ASSERT_TRUE(Apply().m_bApplied);
  EXPECT_EQ(m_Fields.m_vMessages.size(), 1u);
  EXPECT_EQ(g_bEnableManualEngineControl.load(), 1);
  // Only the messages are cleared. Calling SetUp here would switch the manual control off again
  // and bring the warning back.
  m_Fields.m_vMessages.clear();
  ASSERT_TRUE(Apply().m_bApplied);  // already on: no second warning
  EXPECT_TRUE(m_Fields.m_vMessages.empty());
}

TEST_F(OptionsApply, ChoicesAndNotices) {
  // Replaces the whole set of ticked boxes. What is left out counts as well: without
  // GlobalRulesYes the global rules end up off.
  m_Fields.m_setChecked = {C::SafeMode, C::MainVariantAll, C::WarnStatusLine, C::TrayNo, C::PredefinedYes,
                           C::LogMoves, C::CustomScheduler, C::SchedulerThreadPool};
  ASSERT_TRUE(Apply().m_bApplied);
  EXPECT_EQ(g_bQuickMode.load(), 0);
  EXPECT_EQ(g_nUseMainVariantAsSortIndications.load(), 2);
  EXPECT_EQ(g_nWarnAboutSecondInstanceOfProgram.load(), 1);
  EXPECT_EQ(g_nMinimizeToTray.load(), 0);
  EXPECT_EQ(g_nUsePredefinedIndications.load(), 1);
  EXPECT_EQ(g_bUseGlobalRules.load(), 0);
  EXPECT_EQ(Messages().size(), 1u);  // full log with the scheduler on
  g_bLogMoves = 0;

  SetUp();
  m_Fields.m_mapTexts[C::SchedulerLevels] = "0";
  // A custom scheduler with zero levels is no refusal: the options are applied and the notice only
  // tells what follows.
  m_Fields.m_setChecked.insert(C::CustomScheduler);
  ASSERT_TRUE(Apply().m_bApplied);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Note: Due to SchedulerLevels=0, Custom scheduler will be off"});
  // SetUp does not touch these six settings, so they are given their values by hand.
  g_bQuickMode = 1;
  g_nUseMainVariantAsSortIndications = 0;
  g_nWarnAboutSecondInstanceOfProgram = 2;
  g_nMinimizeToTray = 2;
  g_nUsePredefinedIndications = 0;
  g_bUseGlobalRules = 1;
}

TEST(OptionsMemoryText, RatiosOfThePhysicalMemory) {
  const TScopedSettings settings;
  EXPECT_EQ(FormatTempRegMemoryText(50, 16 * GIB), "8.0 GB");
  // Ten percent of 4096 MB is 409.6, cut to 409. Gigabytes are rounded to one decimal instead: the
  // 1000 MB below are 0.98 GB and show as 1.0.
  EXPECT_EQ(FormatPrecalcMemoryText(10, 4 * GIB), "409 MB");
  EXPECT_EQ(FormatTempRegMemoryText(100, 1000ull << 20), "1.0 GB");  // 1000 MB is shown in GB
  EXPECT_EQ(FormatTempRegMemoryText(100, 999ull << 20), "999 MB");
  EXPECT_EQ(FormatPrecalcMemoryText(150, 4 * GIB), "6.0 GB");  // no range check
  g_nTempRegMemoryBudgetMB = 2048;
  // A ratio of -1 shows the budget in force, 2048 MB, and not a share of the total, which can
  // therefore be 0.
  EXPECT_EQ(FormatTempRegMemoryText(-1, 0), "2.0 GB");
}

TEST(OptionsIniPath, StaysInTheStartDirectory) {
  const auto before = GetOptionsIniPath();
  const auto current = std::filesystem::current_path();
  std::filesystem::current_path(MakeTestFolder("options_ini_path"));
  // An expectation and not an assertion, so that even after a failure the test goes on and puts
  // the current directory back.
  EXPECT_EQ(GetOptionsIniPath(), before);
  std::filesystem::current_path(current);
  EXPECT_EQ(before.filename(), "options.ini");
}

// The open file's built problems take a changed budget at once; a problem
// at rest takes it when it is built.
TEST(TempRegMemoryBudget, ReachesTheBuiltProblemsOfTheOpenFile) {
  const TScopedSettings settings;
  g_nMaxMemRatioForTempReg = 25;
  UpdateTempRegMemoryBudget(4 * GIB);
  // The map owns the problem and this is only a reference to it, so it must not be used once the
  // file is closed.
  TProblem& built = *g_ProblemFile.m_mapProblems.insert_or_assign(7, std::make_unique<TProblem>()).first->second;
  // 25 percent of 4 GiB. The problem was created after the update and took the budget then.
  EXPECT_EQ(built.m_tempRegister.m_nMemoryQuota, GIB);

  g_nMaxMemRatioForTempReg = 50;
  UpdateTempRegMemoryBudget(4 * GIB);
  EXPECT_EQ(g_nTempRegMemoryBudgetMB, 2048u);
  // The same object as before: its quota has doubled without the problem being built again.
  EXPECT_EQ(built.m_tempRegister.m_nMemoryQuota, 2 * GIB);

  g_ProblemFile.Close();
}

// The fields hold the user's setting; until it is the user's own, a solve
// runs on the window's defaults, and the line beside them says on which.
TEST_F(OptionsApply, TheThreadFieldsSayWhatASolveRunsOn) {
  TScopedSetting levels(g_nMultithreadingLevels, uint8_t{2});
  TScopedSetting own(g_bEngineThreadsOfUser, false);
  TScopedSetting helping(g_bHelpRunningFirstMoves, 0);
  // Fixed processor counts, so that the 24 expected below does not depend on the machine running
  // the test.
  const TScopedProcessorCounts machine(48, 24);
  // The settings say 4 threads on 2 levels, but they are not yet the user's own, so the line names
  // the 24 on 1 that a solve would use.
  EXPECT_EQ(ThreadsInForceText(9), "until set here, a solve runs 24 ^ 1");
  EXPECT_EQ(ThreadsInForceText(15), "");  // the start-up rule's, which the fields hold
  // This flag alone silences the line. The scoped object above puts it back when the test ends.
  g_bEngineThreadsOfUser = true;
  EXPECT_EQ(ThreadsInForceText(9), "");
}

/*
 * Loads, saves and reloads an options.ini in a throwaway folder and checks the global settings,
 * the text of the file and the warnings that result. The fixture points the program's start
 * directory at that folder, so calls without a path use the same file, and installs a host that
 * records message boxes instead of showing them. A table of integer keys drives the tests of
 * defaults, forms and ranges; the other tests write small files by hand. The settings are
 * process-wide, so the fixture loads the defaults again after a test.
 */
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "platform/system.h"
#include "support/hostile_files.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// It has 64 bits because 16 * GIB is 2^34, more than a 32-bit number holds.
constexpr uint64_t GIB = uint64_t(1) << 30;

// While an object of this type lives it is the current host, and its destructor puts back the one
// it replaced, so nested objects must end in the reverse order of their creation. A box is
// answered at once with the caller's default, so a warning cannot hold up a test.
class TRecordingHost : public TEngineHost {
 public:
  TRecordingHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TRecordingHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                            TMessageAnswer defaultAnswer) override {
    m_Messages.emplace_back(caption, text);
    return defaultAnswer;
  }
  // The list grows over the whole test, so a count after a second load includes the older messages
  // unless the test clears it first.
  std::vector<std::pair<std::string, std::string>> m_Messages;

 private:
  TEngineHost* m_pPrevious;
};

// GoogleTest builds a new fixture object for a test, so the message list starts empty. The host is
// a member and therefore is in place before SetUp and until after TearDown, whose load can also
// raise messages.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("corvanel_settings");
    m_File = m_Folder / "options.ini";
    // LoadOptions(), SaveOptions() and the single-key readers take no path here, so they find
    // options.ini through this global. The old value is kept for TearDown.
    m_SavedStartDirectory = std::exchange(g_wszStartDirectory, m_Folder);
  }
  // Back to the defaults, so that other tests see the settings of a missing file.
  void TearDown() override {
    // The memory budgets depend on the size given, and the tests use invented sizes, so the real
    // one is passed here to leave budgets that fit the machine.
    LoadOptions(m_Folder / "missing.ini", GetPhysicalMemoryStatus().m_nTotalPhysicalBytes);
    g_wszStartDirectory = m_SavedStartDirectory;
    fs::remove_all(m_Folder);
  }

  // Binary mode keeps the line ends as given, which the tests of "\r\n" and of a lone "\r" rely
  // on. The temporary stream closes at the end of the statement, so the text is in the file before
  // a load follows.
  void WriteText(const std::string& text) { std::ofstream(m_File, std::ios::binary) << text; }
  std::string ReadText() const {
    std::ifstream in(m_File, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A fixed 16 GiB makes the expected budgets the same on every machine.
  void Load(const std::string& text, uint64_t physicalBytes = 16 * GIB) {
    WriteText(text);
    LoadOptions(m_File, physicalBytes);
  }

  TRecordingHost m_Host;
  fs::path m_Folder;
  fs::path m_File;
  fs::path m_SavedStartDirectory;
};

// The function returned holds a reference and reads the global when it is called, so a table built
// once shows the state after the latest load. Widening to int64_t lets globals of different types
// share one column.
template <class T>
std::function<int64_t()> Of(const std::atomic<T>& global) {
  return [&global] { return int64_t(global.load()); };
}

struct TSettingCase {
  const char* key;
  std::function<int64_t()> value;
  int64_t defaultValue;  // in memory
  const char* text;      // a value in the file
  // It differs from the text where the file and the global use different forms: SchedulerLevels=-1
  // gives 0, and MultithreadingLevels=2 gives 1.
  int64_t read;          // what it gives in memory
  // Both bounds are in the terms of the file, so SchedulerLevels starts at -1 although no such
  // number appears in memory.
  int64_t lowest;        // the key's range in the file
  int64_t highest;
  // For example, MinimizeToTray with its choices 0 to 2 reads -1 as 2, while a ratio of 0 to 100
  // reads -5 as 0.
  bool choice = false;   // a value outside reads as the last choice, not the nearest bound
};

constexpr bool CHOICE = true;

constexpr int64_t I32_MAX = INT32_MAX;

// Every integer key: its default, a value read from the file by the key's
// form, and the range of the file's values.
const std::vector<TSettingCase>& SettingCases() {
  // The table is built on the first call and shared afterwards. LogMoves is tried with 0, its
  // default, because 1 brings up the warning about a full log and the test of the forms expects no
  // message. UseMainVariantAsSortIndications has two rows to cover both values above its default.
  // The last two rows ask a reader function instead of a global.
  static const std::vector<TSettingCase> cases = {
      {"LanguageId", Of(g_nLanguageId), 1, "7", 7, INT32_MIN, I32_MAX},  // any other value shows English
      {"QuickMode", Of(g_bQuickMode), 1, "0", 0, 0, 1, CHOICE},
      {"WarningOnLichessDataRepetition", Of(g_bWarningOnLichessDataRepetition), 0, "1", 1, 0, 1, CHOICE},
      {"SchedulerLevels", Of(g_nSchedulerLevels), 6, "-1", 0, -1, 8},
      {"CheckTempRegCoherency", Of(g_bCheckTempRegCoherency), 0, "1", 1, 0, 1, CHOICE},
      {"CustomScheduler", Of(g_bCustomScheduler), 1, "0", 0, 0, 1, CHOICE},
      {"SchedulerThreadPool", Of(g_bSchedulerThreadPool), 1, "0", 0, 0, 1, CHOICE},
      {"ObserverLevels", Of(g_shObserverLevels), 0, "-3", -3, INT16_MIN, INT16_MAX},
      {"LichessLevels", Of(g_shLichessLevels), 1, "-1", -1, -1, 255},
      {"WarnAboutSecondInstanceOfProgram", Of(g_nWarnAboutSecondInstanceOfProgram), 2, "1", 1, 0, 2, CHOICE},
      {"PromptHeuristics", Of(g_bPromptHeuristics), 0, "1", 1, 0, 1, CHOICE},
      {"MaxMemRatioForTempReg", Of(g_nMaxMemRatioForTempReg), 20, "50", 50, 0, 100},
      {"ClearRegisterOnStartSolving", Of(g_bClearRegisterOnStartSolving), 0, "1", 1, 0, 1, CHOICE},
      {"ProveAnswersOfLoadedRegister", Of(g_bProveAnswersOfLoadedRegister), 1, "0", 0, 0, 1, CHOICE},
      {"MaxMemRatioForPrecalculatedData", Of(g_nMaxMemRatioForPrecalculatedData), 20, "0", 0, 0, 100},
      {"LetAnalyzeTheSameMoveInTwoThreads", Of(g_bLetAnalyzeTheSameMoveInTwoThreads), 1, "0", 0, 0, 1, CHOICE},
      {"LongestFirstMovesFirst", Of(g_bLongestFirstMovesFirst), 1, "0", 0, 0, 1, CHOICE},
      {"AllCoresBelowMateInEight", Of(g_bAllCoresBelowMateInEight), 1, "0", 0, 0, 1, CHOICE},
      {"CommentCompatibilityMode", Of(g_bCommentCompatibilityMode), 0, "1", 1, 0, 1, CHOICE},
      {"ShowMainVariant", Of(g_bShowMainVariant), 1, "0", 0, 0, 1, CHOICE},
      {"PasteLeavesSettingMode", Of(g_bPasteLeavesSettingMode), 0, "1", 1, 0, 1, CHOICE},
      {"UseMainVariantAsSortIndications", Of(g_nUseMainVariantAsSortIndications), 0, "2", 2, 0, 2, CHOICE},
      {"UseMainVariantAsSortIndications", Of(g_nUseMainVariantAsSortIndications), 0, "1", 1, 0, 2, CHOICE},
      {"LogMoves", Of(g_bLogMoves), 0, "0", 0, 0, 1, CHOICE},
      {"RegisterInfoLog", Of(g_bRegisterInfoLog), 0, "1", 1, 0, 1, CHOICE},
      {"TryRelaxSpecialHeuristicsLog", Of(g_bTryRelaxSpecialHeuristicsLog), 0, "1", 1, 0, 1, CHOICE},
      {"MinimizeToTray", Of(g_nMinimizeToTray), 2, "0", 0, 0, 2, CHOICE},
      {"AskForGlobalRegisterRecompression", Of(g_nAskForGlobalRegisterRecompression), 0, "0", 0, 0, 3},
      {"UseDataPackedForRandomAccess", Of(g_nUseDataPackedForRandomAccess), 2, "3", 3, 0, 3},
      {"UseGlobalRules", Of(g_bUseGlobalRules), 1, "0", 0, 0, 1, CHOICE},
      {"ScreenEveryExactPassNode", Of(g_bScreenEveryExactPassNode), 0, "1", 1, 0, 1, CHOICE},
      {"EarlyPassesForEveryKey", Of(g_bEarlyPassesForEveryKey), 0, "1", 1, 0, 1, CHOICE},
      {"TempRegisterAboveNinePliesOnly", Of(g_bTempRegisterAboveNinePliesOnly), 0, "1", 1, 0, 1, CHOICE},
      {"StoreInFullRegister", Of(g_bStoreInFullRegister), 0, "1", 1, 0, 1, CHOICE},
      {"FirstKeyEarlyPassesFromMoves", Of(g_nFirstKeyEarlyPassesFromMoves), 7, "1", 1, 1, 255},
      {"KnownResultsOnEmptyRegister", Of(g_bKnownResultsOnEmptyRegister), 0, "1", 1, 0, 1, CHOICE},
      {"LastMatingMoveFirst", Of(g_bLastMatingMoveFirst), 1, "0", 0, 0, 1, CHOICE},
      {"LastMatingCheckFirst", Of(g_bLastMatingCheckFirst), 1, "0", 0, 0, 1, CHOICE},
      {"LastRefutationFirst", Of(g_bLastRefutationFirst), 1, "0", 0, 0, 1, CHOICE},
      {"GlobalRegisterForceDiskAccess", Of(g_bGlobalRegisterForceDiskAccess), 1, "0", 0, 0, 1, CHOICE},
      {"AskIfSaveAfterDecompressAllToMem", Of(g_bAskIfSaveAfterDecompressAllToMem), 0, "1", 1, 0, 1, CHOICE},
      {"MultithreadingLevels", Of(g_nMultithreadingLevels), 1, "2", 1, 0, 64, CHOICE},  // the dialog saves up to 64
      {"LogToFileTmpRegLoad", Of(g_bLogToFileTmpRegLoad), 0, "1", 1, 0, 1, CHOICE},
      {"CustomizedVersion", Of(g_bCustomizedVersion), 0, "1", 1, 0, 1, CHOICE},
      {"EnableManualEngineControl", Of(g_bEnableManualEngineControl), 0, "1", 1, 0, 1, CHOICE},
      {"ScalingWarningDismissed", Of(g_bScalingWarningDismissed), 0, "1", 1, 0, 1, CHOICE},
      {"UsePredefinedIndications", Of(g_nUsePredefinedIndications), 0, "2", 2, 0, 2, CHOICE},
      {"AutoSaveMinutes", Of(g_nAutoSaveMinutes), 240, "0", 0, 0, I32_MAX},
      {"AutoSaveMB", Of(g_nAutoSaveMB), 256, "1024", 1024, 0, I32_MAX},
      {"ExtendedTempRegDetails", Of(g_bExtendedTempRegDetails), 0, "1", 1, 0, 1, CHOICE},
      {"AddTestCrashHandlerMenuItem", Of(g_bAddTestCrashHandlerMenuItem), 0, "1", 1, 0, 1, CHOICE},
      {"UseSystemCrashHandler", Of(g_bUseSystemCrashHandler), 0, "1", 1, 0, 1, CHOICE},
      {"LevelSplitMinPlies", Of(g_nLevelSplitMinPlies), 9, "13", 13, 0, 255},
      {"HelpRunningFirstMoves", Of(g_bHelpRunningFirstMoves), 1, "0", 0, 0, 1, CHOICE},
      {"CatchUpInFinalPass", Of(g_bCatchUpInFinalPass), 0, "1", 1, 0, 1, CHOICE},
      {"SearchStackBytesPerPly", Of(g_nSearchStackBytesPerPly), 8192, "2048", 2048, 2048, 65536},
      {"TransformsMayMakeIllegalPositions", Of(g_bTransformsMayMakeIllegalPositions), 0, "1", 1, 0, 1, CHOICE},
      {"ShortRegTestSeconds", [] { return int64_t(ReadShortRegTestSeconds()); }, 64, "10", 10, 1, I32_MAX},
      {"RunRegressionTestInLoop", [] { return int64_t(ReadRunRegressionTestInLoop()); }, 0, "1", 1, 0, 1, CHOICE},
  };
  return cases;
}

TEST_F(Settings, MissingFileGivesTheDefaultsAndTheBudgetsOfTheMemory) {
  LoadOptions(m_Folder / "missing.ini", 16 * GIB);
  for (const TSettingCase& setting : SettingCases()) EXPECT_EQ(setting.value(), setting.defaultValue) << setting.key;
  EXPECT_EQ(g_bLogMoves.load(), 0);
  EXPECT_EQ(g_nAskForGlobalRegisterRecompression.load(), 0);
  EXPECT_EQ(g_wsPrecalcPath, "");
  // This and the scheduler's budget are 20 % of 16384 MB, 3276.8, with the fraction dropped.
  EXPECT_EQ(g_nTempRegMemoryBudgetMB.load(), 3276u);
  EXPECT_EQ(g_nSchedulerMemoryBudgetMB.load(), 3276u);
  // This limit is in bytes: 20 % of 17179869184 is 3435973836.8, again rounded down.
  EXPECT_EQ(g_nPrecalculatedDataMemoryLimit.load(), 3435973836u);
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(Settings, EachKeyIsReadByItsForm) {
  for (const TSettingCase& setting : SettingCases()) {
    // The file holds one key only, so the others return to their defaults and a row cannot disturb
    // the next one. The capital in [Chess] shows that the section is found whatever the case of
    // its letters.
    Load(std::string("[Chess]\n") + setting.key + "=" + setting.text + "\n");
    EXPECT_EQ(setting.value(), setting.read) << setting.key << "=" << setting.text;
  }
  // The check stands before the next load because LogMoves=1 raises a warning of its own.
  EXPECT_TRUE(m_Host.m_Messages.empty());
  Load("[chess]\nPrecalcPath=/data/precalc folder\nLogMoves=1\n");
  EXPECT_EQ(g_wsPrecalcPath, "/data/precalc folder");
  EXPECT_EQ(g_bLogMoves.load(), 1);
}

// Each bound is a value of its key; one step beyond it reads as the bound
// (a choice's as its last one), and one warning names the line and says so.
TEST_F(Settings, AValueOutsideItsKeysRangeIsReadAsTheNearestBoundAndTold) {
  // The warnings about values: a full search log or a recompression above
  // the packing have their own.
  const auto valueWarnings = [this] {
    // Clearing the whole list also drops the messages that were filtered out, so the next call
    // starts from nothing. AskForGlobalRegisterRecompression=3 is such a case: it is in range, but
    // above the default packing of 2.
    std::vector<std::string> texts;
    for (const auto& [caption, text] : m_Host.m_Messages)
      if (text.starts_with("Values in ")) texts.push_back(text);
    m_Host.m_Messages.clear();
    return texts;
  };
  for (const TSettingCase& setting : SettingCases()) {
    for (const int64_t bound : {setting.lowest, setting.highest}) {
      const std::string key = setting.key;
      // The arithmetic is in 64 bits, so one below INT32_MIN and one above INT32_MAX are real
      // values and reach the file unwrapped.
      const int64_t beyond = bound == setting.lowest ? bound - 1 : bound + 1;
      // MinimizeToTray reads both -1 and 3 as 2, its last choice, whereas MaxMemRatioForTempReg
      // reads -1 as 0 and 101 as 100.
      const int64_t readAs = beyond < setting.lowest && setting.choice ? setting.highest : bound;
      // The accepted value is loaded first to learn what it gives in memory, since the two can
      // differ: SchedulerLevels=-2 must act like -1, which is 0 in memory. This load must not
      // warn.
      Load("[chess]\n" + key + "=" + std::to_string(readAs) + "\n");
      const int64_t expected = setting.value();
      EXPECT_TRUE(valueWarnings().empty()) << key << "=" << readAs;
      Load("; bounds\n[chess]\n" + key + "=" + std::to_string(beyond) + "\n");
      EXPECT_EQ(setting.value(), expected) << key << "=" << beyond;
      const std::vector<std::string> warnings = valueWarnings();
      // ASSERT ends the test here when the count is wrong, as the index below needs an element.
      ASSERT_EQ(warnings.size(), 1u) << key << "=" << beyond;
      const std::string range = std::to_string(setting.lowest) + " to " + std::to_string(setting.highest);
      EXPECT_EQ(warnings[0], "Values in options.ini outside their range:\nline 3: " + key + "=" +
                                 std::to_string(beyond) + " (" + range + "; read as " + std::to_string(readAs) + ")");
    }
  }
}

// Values far out: they were cut to the global's width, 1000 % to 232 % of
// the memory and 2^40 bytes a ply to none, or taken whole, 2^31 bytes a ply
// that no thread could start with.
TEST_F(Settings, AValueFarOutsideItsRangeIsNotCutToItsWidth) {
  // In 300x the digits up to the first other character count, so it is told as a value out of
  // range and not as one that is no number. LanguageId=2 is valid and only chooses the language of
  // the caption.
  Load("[chess]\nMaxMemRatioForTempReg=1000\nMaxMemRatioForPrecalculatedData=-5\n"
       "SearchStackBytesPerPly=1099511627776\nLevelSplitMinPlies=300x\nLanguageId=2\n",
       16 * GIB);
  EXPECT_EQ(g_nMaxMemRatioForTempReg.load(), 100);
  // The budget is worked out from the ratio after it was brought into range: 100 % of 16384 MB,
  // not 1000 %.
  EXPECT_EQ(g_nTempRegMemoryBudgetMB.load(), 16384u);
  EXPECT_EQ(g_nPrecalculatedDataMemoryLimit.load(), 0u);
  EXPECT_EQ(g_nSearchStackBytesPerPly.load(), 65536);
  EXPECT_EQ(g_nLevelSplitMinPlies.load(), 255);
  // Four values are out of range, yet they share one message.
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].first, "Увага");
  EXPECT_EQ(m_Host.m_Messages[0].second,
            "Values in options.ini outside their range:\n"
            "line 2: MaxMemRatioForTempReg=1000 (0 to 100; read as 100)\n"
            "line 3: MaxMemRatioForPrecalculatedData=-5 (0 to 100; read as 0)\n"
            "line 4: SearchStackBytesPerPly=1099511627776 (2048 to 65536; read as 65536)\n"
            "line 5: LevelSplitMinPlies=300x (0 to 255; read as 255)");
  // This number fits a 32-bit integer, so a check of the width alone would let it through; only
  // the key's own range stops it.
  Load("[chess]\nSearchStackBytesPerPly=2147483647\n");
  EXPECT_EQ(g_nSearchStackBytesPerPly.load(), 65536);
}

TEST_F(Settings, KeysOfOtherSectionsAreIgnored) {
  // The sections before and after [chess] give values unlike the defaults, so a reader that mixed
  // up the sections would show a 0 below.
  Load("[other]\nQuickMode=0\n[chess]\nLogMoves=0\n[more]\nLanguageId=0\n");
  EXPECT_EQ(g_bQuickMode.load(), 1);
  EXPECT_EQ(g_nLanguageId.load(), 1);
}

// "Put LichessLevels=-1 in options.ini": a key written above every section
// is the program's, read at the start and before it, and saved on its line.
TEST_F(Settings, AKeyAboveTheFirstSectionIsOneOfTheProgramsSection) {
  Load("LichessLevels=-1\nLanguageId=2\nWarnAboutSecondInstanceOfProgram=0\n");
  EXPECT_EQ(g_shLichessLevels.load(), -1);
  EXPECT_EQ(g_nLanguageId.load(), 2);
  EXPECT_TRUE(m_Host.m_Messages.empty());
  // This reader takes no path and gets to the same file through the start directory.
  EXPECT_EQ(ReadWarnAboutSecondInstanceOfProgram(), 0);

  g_bQuickMode = 0;
  // Keys that already have a line above the sections must stay there, and a new [chess] section
  // takes the dialog keys that have none.
  SaveOptions(m_File);
  const std::string text = ReadText();
  EXPECT_TRUE(text.starts_with("LichessLevels=-1\nLanguageId=2\nWarnAboutSecondInstanceOfProgram=0\n\n[chess]\n"
                               "QuickMode=0\nSchedulerLevels="))
      << text;
  // The search starts at 1 to pass over the first line itself. A second copy would be a repeated
  // key at the next load.
  EXPECT_EQ(text.find("LichessLevels", 1), std::string::npos) << text;
  // Only this key's line may change; the keys around it keep their text.
  g_nLanguageId = 0;
  SaveLanguageId();
  EXPECT_TRUE(ReadText().starts_with("LichessLevels=-1\nLanguageId=0\n")) << ReadText();
  // ReadText returns before Load empties the file, so the saved text is written back as it was.
  // That no message follows shows that the save left no repeated or unreadable key.
  Load(ReadText());
  EXPECT_EQ(g_shLichessLevels.load(), -1);
  EXPECT_EQ(g_bQuickMode.load(), 0);
  EXPECT_TRUE(m_Host.m_Messages.empty());

  // The lines above the first section and those of [chess] count as one section for repeats too,
  // and -1 wins because it comes first.
  Load("LichessLevels=-1\n[chess]\nLichessLevels=2\n");
  EXPECT_EQ(g_shLichessLevels.load(), -1);
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_NE(m_Host.m_Messages[0].second.find("LichessLevels=-1 (given 2 times)"), std::string::npos);
}

TEST_F(Settings, BudgetsFollowTheRatios) {
  Load("[chess]\nMaxMemRatioForTempReg=30\nMaxMemRatioForPrecalculatedData=0\n", 16 * GIB);
  // The product 491520 divided by 100 gives 4915, rounded down.
  EXPECT_EQ(g_nTempRegMemoryBudgetMB.load(), 16384u * 30 / 100);
  EXPECT_EQ(g_nSchedulerMemoryBudgetMB.load(), 3276u);  // 20 % whatever the settings say
  EXPECT_EQ(g_nPrecalculatedDataMemoryLimit.load(), 0u);
  // The byte limit does not overflow on huge machines.
  Load("[chess]\nMaxMemRatioForPrecalculatedData=100\n", 100 * (uint64_t(1) << 56) + 99);
  // Multiplying this size by 100 first would exceed 64 bits, and dividing it by 100 first would
  // lose the 99 bytes. A ratio of 100 has to return the exact size.
  EXPECT_EQ(g_nPrecalculatedDataMemoryLimit.load(), 100 * (uint64_t(1) << 56) + 99);
  // The temporary-register budget counts whole MiB.
  UpdateMemoryBudgets(1000 * (uint64_t(1) << 20) + 12345);
  // The last file did not give this ratio, so it is back at 20 %. The 12345 bytes over 1000 MiB do
  // not count, and a fifth of 1000 is 200.
  EXPECT_EQ(g_nTempRegMemoryBudgetMB.load(), 200u);
}

TEST_F(Settings, RecompressionAboveThePackingWarnsAndIsCapped) {
  const std::string text = "[chess]\nAskForGlobalRegisterRecompression=3\nUseDataPackedForRandomAccess=1\n";
  Load(text);
  // The cap is the value of UseDataPackedForRandomAccess, here 1, and applies in memory only.
  EXPECT_EQ(g_nAskForGlobalRegisterRecompression.load(), 1);
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].first, "Warning");
  EXPECT_EQ(m_Host.m_Messages[0].second,
            "Value of parameter AskForGlobalRegisterRecompression should not be greater than "
            "UseDataPackedForRandomAccess.");
  EXPECT_EQ(ReadText(), text);  // the file keeps its value, so the warning comes at every start

  m_Host.m_Messages.clear();
  // Equal values are allowed, so 2 with 2 passes without a message and is not lowered.
  Load("[chess]\nLanguageId=2\nAskForGlobalRegisterRecompression=2\nUseDataPackedForRandomAccess=2\n");
  EXPECT_EQ(g_nAskForGlobalRegisterRecompression.load(), 2);
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(Settings, FullSearchLogWarnsInTheLanguageRead) {
  // LanguageId stands below LogMoves, so the warning has to wait until both are read to appear in
  // language 0.
  Load("[chess]\nLogMoves=1\nLanguageId=0\n");
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].first, "Ostrzeżenie");
  EXPECT_TRUE(m_Host.m_Messages[0].second.starts_with("Program został otwarty"));

  m_Host.m_Messages.clear();
  // Two causes give two messages in a fixed order: the recompression first, the log second.
  Load("[chess]\nLogMoves=1\nLanguageId=2\nAskForGlobalRegisterRecompression=1\nUseDataPackedForRandomAccess=0\n");
  ASSERT_EQ(m_Host.m_Messages.size(), 2u);
  EXPECT_EQ(m_Host.m_Messages[0].first, "Увага");
  EXPECT_TRUE(m_Host.m_Messages[0].second.starts_with("Value of parameter"));
  EXPECT_TRUE(m_Host.m_Messages[1].second.starts_with("Program has been opened"));
}

TEST_F(Settings, SaveWritesTheDialogKeysInTheirOrderAndForm) {
  // There is no options.ini yet, so this load sets the defaults and the save below has to create
  // the file.
  LoadOptions(m_File, 16 * GIB);
  g_nSchedulerLevels = 0;             // the key -1
  g_shLichessLevels = -1;
  // A choice outside its range is saved as its last one, so 44 here and 7 below both become 2.
  // AutoSaveMB=-1, in contrast, is written unchanged.
  g_nWarnAboutSecondInstanceOfProgram = 44;
  g_nUseMainVariantAsSortIndications = 2;
  g_nMultithreadingLevels = 2;        // set by the processor rule, saved as it is
  g_nUsePredefinedIndications = 7;
  g_bLogMoves = 1;
  g_nAutoSaveMB = -1;
  SaveOptions();
  // The whole text is compared, so a dialog key that is added, dropped or moved has to be changed
  // here too. LanguageId is absent because SaveLanguageId writes it.
  EXPECT_EQ(ReadText(),
            "[chess]\n"
            "QuickMode=1\n"
            "SchedulerLevels=-1\n"
            "CustomScheduler=1\n"
            "SchedulerThreadPool=1\n"
            "ObserverLevels=0\n"
            "LichessLevels=-1\n"
            "WarnAboutSecondInstanceOfProgram=2\n"
            "PromptHeuristics=0\n"
            "MaxMemRatioForTempReg=20\n"
            "ClearRegisterOnStartSolving=0\n"
            "GlobalRegisterForceDiskAccess=1\n"
            "MaxMemRatioForPrecalculatedData=20\n"
            "CommentCompatibilityMode=0\n"
            "ShowMainVariant=1\n"
            "UseMainVariantAsSortIndications=2\n"
            "LogMoves=1\n"
            "LetAnalyzeTheSameMoveInTwoThreads=1\n"
            "LongestFirstMovesFirst=1\n"
            "AllCoresBelowMateInEight=1\n"
            "RegisterInfoLog=0\n"
            "TryRelaxSpecialHeuristicsLog=0\n"
            "MinimizeToTray=2\n"
            "MultithreadingLevels=2\n"
            "EnableManualEngineControl=0\n"
            "UsePredefinedIndications=2\n"
            "UseGlobalRules=1\n"
            "ScreenEveryExactPassNode=0\n"
            "EarlyPassesForEveryKey=0\n"
            "TempRegisterAboveNinePliesOnly=0\n"
            "FirstKeyEarlyPassesFromMoves=7\n"
            "KnownResultsOnEmptyRegister=0\n"
            "LastMatingMoveFirst=1\n"
            "LastMatingCheckFirst=1\n"
            "LastRefutationFirst=1\n"
            "HelpRunningFirstMoves=1\n"
            "CatchUpInFinalPass=0\n"
            "AutoSaveMinutes=240\n"
            "AutoSaveMB=-1\n");
}

TEST_F(Settings, SaveKeepsOtherKeysAndSectionsAndRoundTrips) {
  // [chess] holds only some of the dialog keys and another section follows it, so the save must
  // add the missing ones between the two. QuickMode=7 in [view] must not be taken for the
  // program's key.
  WriteText(
      "; Corvanel\r\n"
      "[view]\r\nQuickMode=7\r\n"
      "[chess]\r\nLanguageId=2\r\nSchedulerLevels=-1\r\nPrecalcPath=D:\\data\r\nQuickMode=0\r\n"
      "LastProcessedMsgId=12\r\n"
      "[tail]\r\nx=1\r\n");
  LoadOptions(m_File, 16 * GIB);
  g_nLanguageId = 0;  // not a dialog key: the file keeps 2
  SaveOptions(m_File);
  const std::string text = ReadText();
  EXPECT_TRUE(text.starts_with("; Corvanel\r\n[view]\r\nQuickMode=7\r\n"
                               "[chess]\r\nLanguageId=2\r\nSchedulerLevels=-1\r\nPrecalcPath=D:\\data\r\n"
                               "QuickMode=0\r\nLastProcessedMsgId=12\r\n"))
      << text;
  // AutoSaveMB is the last dialog key, so the added lines end right before [tail], with the same
  // "\r\n" as the rest of the file.
  EXPECT_NE(text.find("AutoSaveMB=256\r\n[tail]\r\nx=1\r\n"), std::string::npos) << text;
  // The reload replaces the 0 put into g_nLanguageId by the 2 of the file, which shows that the
  // save did not write that key.
  LoadOptions(m_File, 16 * GIB);
  EXPECT_EQ(g_nSchedulerLevels.load(), 0);
  EXPECT_EQ(g_nLanguageId.load(), 2);
  EXPECT_EQ(g_bQuickMode.load(), 0);
  EXPECT_EQ(g_wsPrecalcPath, "D:\\data");
}

TEST_F(Settings, KeysReadAndWrittenOutsideTheDialog) {
  // No file exists at this point, so these are the values for a missing one.
  EXPECT_EQ(ReadShortRegTestSeconds(), 64);
  EXPECT_FALSE(ReadRunRegressionTestInLoop());
  EXPECT_EQ(ReadLastProcessedMsgId(), 0u);
  // RunRegressionTestInLoop is a choice of 0 or 1, so 2 reads as the last one, true.
  WriteText("[chess]\nShortRegTestSeconds=10\nRunRegressionTestInLoop=2\n");
  LoadOptions();  // a run reads the file at its start
  EXPECT_EQ(ReadShortRegTestSeconds(), 10);
  EXPECT_TRUE(ReadRunRegressionTestInLoop());

  // The largest signed 32-bit number must come back unchanged.
  SaveLastProcessedMsgId(2147483647u);
  EXPECT_EQ(ReadLastProcessedMsgId(), 2147483647u);
  SaveLastProcessedMsgId(4294967295u);  // no announcement has that number
  EXPECT_EQ(ReadLastProcessedMsgId(), 0u);
  g_nLanguageId = 0;
  SaveLanguageId();
  SaveScalingWarningDismissed();
  // Without this reload the checks would see only memory. Language 0 differs from the default 1,
  // so it must have come from the file.
  LoadOptions();
  EXPECT_EQ(g_nLanguageId.load(), 0);
  EXPECT_EQ(g_bScalingWarningDismissed.load(), 1);
  EXPECT_EQ(g_nAutoSaveMinutes.load(), 240);
}

// The keys the start reads before LoadOptions: a missing file, a missing key
// and a given value read as LoadOptions reads them.
TEST_F(Settings, KeysReadBeforeTheSettingsAreLoadedReadAsLoadOptionsReadsThem) {
  struct TEarlyKey {
    const char* key;
    std::function<int64_t()> early;
    std::function<int64_t()> loaded;
  };
  const TEarlyKey keys[] = {
      {"LanguageId", [] { return int64_t(ReadLanguageId()); }, Of(g_nLanguageId)},
      {"WarnAboutSecondInstanceOfProgram", [] { return int64_t(ReadWarnAboutSecondInstanceOfProgram()); },
       Of(g_nWarnAboutSecondInstanceOfProgram)},
      {"UseSystemCrashHandler", [] { return int64_t(ReadUseSystemCrashHandler()); }, Of(g_bUseSystemCrashHandler)},
  };
  // The empty text stands for a missing file. In the third text 300 and 7 lie outside their
  // choices and must come out as 2 and 1 both ways.
  const std::string files[] = {"", "[chess]\nQuickMode=0\n", "[chess]\nLanguageId=0\nWarnAboutSecondInstanceOfProgram=300\n"
                               "UseSystemCrashHandler=7\n", "[chess]\nLanguageId=2\n"};
  for (const std::string& text : files) {
    // An empty text writes nothing, so the file of the round before has to go first, whatever the
    // order of the texts.
    fs::remove(m_File);
    if (!text.empty()) WriteText(text);
    // These are collected before LoadOptions runs, as at the program's start, and compared only
    // afterwards.
    std::vector<int64_t> early;
    for (const TEarlyKey& key : keys) early.push_back(key.early());
    LoadOptions();
    for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(early[i], keys[i].loaded()) << keys[i].key << " in " << text;
  }
}

// A value that is not a number still reads as one ("off" as 0, which asks
// the tablebase at the root): the user is told, in one warning for all,
// with the values outside their range.
TEST_F(Settings, ValuesThatAreNoNumbersAreToldInOneWarning) {
  // The blanks around the 1 of LanguageId are accepted, and the empty AutoSaveMB reads as its
  // default; neither is told to the user.
  Load("[chess]\nLichessLevels=off\nQuickMode=yes\nLanguageId= 1 \nAutoSaveMB=\nMinimizeToTray=-1\n");
  EXPECT_EQ(g_shLichessLevels.load(), 0);
  // "yes" does not begin with a digit and so reads as 0, not as the default 1.
  EXPECT_EQ(g_bQuickMode.load(), 0);
  EXPECT_EQ(g_nAutoSaveMB.load(), 256);
  EXPECT_EQ(g_nMinimizeToTray.load(), 2);
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].first, "Warning");
  // The values that are no numbers come first and follow the order of the keys, not of the lines:
  // QuickMode is named before LichessLevels although it stands below it.
  EXPECT_EQ(m_Host.m_Messages[0].second,
            "Values in options.ini that are not numbers:\nQuickMode=yes (read as 0)\nLichessLevels=off (read as 0)\n"
            "Values in options.ini outside their range:\n"
            "line 6: MinimizeToTray=-1 (0 to 2; read as 2)");
}

// A key given twice counts once, from its first line, and the user hears
// which value that is: one warning for every such key, other sections apart.
TEST_F(Settings, ARepeatedKeyIsReadFromItsFirstLineAndToldOnce) {
  // Key names ignore case, so LichessLevels counts three times. QuickMode counts twice: the second
  // [Chess] section is counted but not read, and [other] is not counted at all. ServerUrl appears
  // only in that second section and so has no value in force.
  Load("[chess]\nLichessLevels=-1\nQuickMode=0\nlichesslevels=3\nLichessLevels=2\n[other]\nQuickMode=1\n"
       "[Chess]\nQuickMode=1\nServerUrl=http://a\nServerUrl=http://b\n");
  EXPECT_EQ(g_shLichessLevels.load(), -1);
  EXPECT_EQ(g_bQuickMode.load(), 0);
  EXPECT_EQ(g_sServerUrl, "");
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0].first, "Warning");
  EXPECT_EQ(m_Host.m_Messages[0].second,
            "Keys given more than once in options.ini; each is read from its first line:\n"
            "LichessLevels=-1 (given 3 times)\nQuickMode=0 (given 2 times)\n"
            "ServerUrl is not read: only a second [chess] section gives it (given 2 times)");

  // Many of them: the first ten are named.
  std::string text = "[chess]\n";
  // The outer loop writes the twelve keys with 0 and then again with 1, so the first value of each
  // is 0. Key0 to Key9 are named and the other two only counted, which holds for names that are no
  // settings as well.
  for (int round = 0; round < 2; ++round)
    for (int key = 0; key < 12; ++key) text += "Key" + std::to_string(key) + "=" + std::to_string(round) + "\n";
  m_Host.m_Messages.clear();
  Load(text);
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_NE(m_Host.m_Messages[0].second.find("\nKey9=0 (given 2 times)\n... and 2 more"), std::string::npos)
      << m_Host.m_Messages[0].second;

  m_Host.m_Messages.clear();
  // The same key in two different sections is no repeat.
  Load("[chess]\nLichessLevels=-1\n[other]\nLichessLevels=2\n");
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(Settings, LinesEndedByALoneCarriageReturnAreRead) {
  // If "\r" did not end a line, the text would be one long line and both keys would keep their
  // default of 1.
  Load("[chess]\rLichessLevels=-1\rQuickMode=0\r");
  EXPECT_EQ(g_shLichessLevels.load(), -1);
  EXPECT_EQ(g_bQuickMode.load(), 0);
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(Settings, RefusedFileGivesTheDefaultsWithAWarning) {
  // Opening a pipe without a writer can wait forever, so the guard must exist before the first
  // load.
  THangGuard guard(60);
  for (const THostileFile kind : {THostileFile::Pipe, THostileFile::LinkToZero, THostileFile::Huge}) {
    SCOPED_TRACE(HostileFileName(kind));
    // The file planted in the round before must go first, or the write in Load would reach the
    // pipe or the target of the link.
    fs::remove(m_File);
    // With -1 loaded from a good file, the default 1 found later can only come from the refused
    // load.
    Load("[chess]\nLichessLevels=-1\n");
    // The size is 104857600 bytes, far above the 1 MB that the loader accepts.
    PlantHostileFile(m_File, kind, uint64_t{100} << 20);
    m_Host.m_Messages.clear();
    LoadOptions(m_File, 16 * GIB);
    EXPECT_EQ(g_shLichessLevels.load(), 1);
    ASSERT_EQ(m_Host.m_Messages.size(), 1u);
    EXPECT_EQ(m_Host.m_Messages[0].second,
              std::string("options.ini: ") + (kind == THostileFile::Huge ? "larger than 1 MB" : "not a regular file") +
                  "; the default settings are used.");
  }
}

// The opens of the settings file, watched on its folder.
class TOpenCounter {
 public:
  // The watch is on the folder, so it stays valid when options.ini is replaced by a new file, and
  // the name picks out the events that matter. Opens before the construction are not seen.
  TOpenCounter(const fs::path& folder, std::string name)
      : m_nDescriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_sName(std::move(name)) {
    inotify_add_watch(m_nDescriptor, folder.c_str(), IN_OPEN);
  }
  ~TOpenCounter() { close(m_nDescriptor); }
  // The opens since the last call.
  int Opens() {
    int opens = 0;
    // The bytes are looked at as inotify_event objects, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block: once the queue is empty, read returns -1 and the loop ends.
    // Events that were read are gone, so the next call starts from zero.
    for (ssize_t length; (length = read(m_nDescriptor, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // An event about the folder itself carries no name, so len is checked first. The name is
        // padded with zeros, and the comparison stops at the first.
        if (event->len != 0 && m_sName == event->name) ++opens;
        // Events differ in size: a fixed head, then len bytes of name with the padding included.
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    return opens;
  }

 private:
  int m_nDescriptor;
  std::string m_sName;
};

TEST_F(Settings, TheFileIsReadOncePerRunAndAgainAfterTheProgramWritesIt) {
  // The write comes before the counter is made, so its open is not counted.
  WriteText("[chess]\nShortRegTestSeconds=10\nLastProcessedMsgId=3\n");
  TOpenCounter counter(m_Folder, "options.ini");
  LoadOptions();
  EXPECT_EQ(ReadShortRegTestSeconds(), 10);
  EXPECT_FALSE(ReadRunRegressionTestInLoop());
  EXPECT_EQ(ReadLastProcessedMsgId(), 3u);
  // One open serves the load and the three reads after it.
  EXPECT_EQ(counter.Opens(), 1);

  SaveLastProcessedMsgId(4);  // reads the file to keep the rest
  EXPECT_EQ(ReadLastProcessedMsgId(), 4u);
  EXPECT_EQ(ReadShortRegTestSeconds(), 10);
  // The call above emptied the queue, so this count covers the save and the two reads after it.
  EXPECT_EQ(counter.Opens(), 2);
  SaveOptions();
  // No read follows this save, so the one open belongs to the save alone.
  EXPECT_EQ(counter.Opens(), 1);
}

}  // namespace

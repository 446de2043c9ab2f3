#include "app/settings.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/file_utils.h"
#include "app/host.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

constexpr std::string_view SECTION = "chess";

// How a key's integer is kept in its global and written back.
enum class TForm : uint8_t {
  Flag,            // 0 or 1, written "0" or "1"
  FlagKeptAsIs,    // read as a flag, written as the number the global holds
  Plain,           // written as the global's number
  WrittenUpTo2,    // written as 2 when the global holds more than 1
  PlusOne,         // the key's value + 1, written as the global's number - 1
};

// What a value outside its key's range reads as. An amount (a ratio, a
// count, a size) reads as the nearest bound: a ratio of 1000 % read as 232 %
// (its low byte) took twice the machine's memory, and a stack of 2^40 bytes
// a ply became none. A choice reads as its last one, as every other value
// of a flag or of a three-way key always did (-1 of a flag is on).
enum class TOutside : uint8_t { NearestBound, LastChoice };

// The values a key may hold in the file; a value outside is told, with its
// line, in one warning.
struct TRange {
  int32_t m_nMinimum;
  int32_t m_nMaximum;
  TOutside m_Outside = TOutside::NearestBound;
};
constexpr TRange FLAG{0, 1, TOutside::LastChoice};
constexpr TRange THREE_CHOICES{0, 2, TOutside::LastChoice};
constexpr TRange PERCENT{0, 100};
constexpr TRange BYTE{0, UINT8_MAX};
constexpr TRange SIGNED_16_BITS{INT16_MIN, INT16_MAX};
constexpr TRange SIGNED_32_BITS{INT32_MIN, INT32_MAX};
constexpr TRange NOT_NEGATIVE{0, INT32_MAX};

// A key read only when it is needed, from the kept text: it has no global.
struct TReadWhenNeeded {};

using TGlobal =
    std::variant<std::atomic<uint8_t>*, std::atomic<int16_t>*, std::atomic<int32_t>*, TReadWhenNeeded>;

struct TOption {
  std::string_view m_Key;
  TForm m_Form;
  int32_t m_nDefault;  // as the file holds it
  TGlobal m_pGlobal;
  TRange m_Range;      // as the file holds it
};

// Every integer key in the order LoadOptions reads them; PrecalcPath, a text,
// is read on its own, and LastProcessedMsgId, the program's own record, when
// it is needed. The ranges are those the options dialog accepts, else those
// the program can use.
constexpr TOption OPTIONS[] = {
    // 0 Polish, 1 English, 2 Ukrainian; any other value shows English and
    // marks no language in the menu.
    {"LanguageId", TForm::Plain, 1, &g_nLanguageId, SIGNED_32_BITS},
    {"QuickMode", TForm::Flag, 1, &g_bQuickMode, FLAG},
    {"WarningOnLichessDataRepetition", TForm::Flag, 0, &g_bWarningOnLichessDataRepetition, FLAG},
    // The dialog's 0 to 9 levels, the key one less.
    {"SchedulerLevels", TForm::PlusOne, 5, &g_nSchedulerLevels, {-1, 8}},
    {"CheckTempRegCoherency", TForm::Flag, 0, &g_bCheckTempRegCoherency, FLAG},
    {"CustomScheduler", TForm::Flag, 1, &g_bCustomScheduler, FLAG},
    {"SchedulerThreadPool", TForm::Flag, 1, &g_bSchedulerThreadPool, FLAG},
    {"ObserverLevels", TForm::Plain, 0, &g_shObserverLevels, SIGNED_16_BITS},
    {"LichessLevels", TForm::Plain, 1, &g_shLichessLevels, {-1, 255}},
    {"WarnAboutSecondInstanceOfProgram", TForm::WrittenUpTo2, 2, &g_nWarnAboutSecondInstanceOfProgram, THREE_CHOICES},
    {"PromptHeuristics", TForm::Flag, 0, &g_bPromptHeuristics, FLAG},
    {"MaxMemRatioForTempReg", TForm::Plain, 20, &g_nMaxMemRatioForTempReg, PERCENT},
    {"ClearRegisterOnStartSolving", TForm::Flag, 0, &g_bClearRegisterOnStartSolving, FLAG},
    {"ProveAnswersOfLoadedRegister", TForm::Flag, 1, &g_bProveAnswersOfLoadedRegister, FLAG},
    {"MaxMemRatioForPrecalculatedData", TForm::Plain, 20, &g_nMaxMemRatioForPrecalculatedData, PERCENT},
    {"LetAnalyzeTheSameMoveInTwoThreads", TForm::Flag, 1, &g_bLetAnalyzeTheSameMoveInTwoThreads, FLAG},
    {"LongestFirstMovesFirst", TForm::Flag, 1, &g_bLongestFirstMovesFirst, FLAG},
    {"AllCoresBelowMateInEight", TForm::Flag, 1, &g_bAllCoresBelowMateInEight, FLAG},
    {"CommentCompatibilityMode", TForm::Flag, 0, &g_bCommentCompatibilityMode, FLAG},
    {"ShowMainVariant", TForm::Flag, 1, &g_bShowMainVariant, FLAG},
    {"PasteLeavesSettingMode", TForm::Flag, 0, &g_bPasteLeavesSettingMode, FLAG},
    {"UseMainVariantAsSortIndications", TForm::WrittenUpTo2, 0, &g_nUseMainVariantAsSortIndications, THREE_CHOICES},
    {"LogMoves", TForm::Flag, 0, &g_bLogMoves, FLAG},
    {"RegisterInfoLog", TForm::Flag, 0, &g_bRegisterInfoLog, FLAG},
    {"TryRelaxSpecialHeuristicsLog", TForm::Flag, 0, &g_bTryRelaxSpecialHeuristicsLog, FLAG},
    {"MinimizeToTray", TForm::Plain, 2, &g_nMinimizeToTray, THREE_CHOICES},
    // The packings: none, simple, LZW, and 3, which also refuses a third kind.
    {"AskForGlobalRegisterRecompression", TForm::Plain, 0, &g_nAskForGlobalRegisterRecompression, {0, 3}},
    {"UseDataPackedForRandomAccess", TForm::Plain, 2, &g_nUseDataPackedForRandomAccess, {0, 3}},
    {"UseGlobalRules", TForm::Flag, 1, &g_bUseGlobalRules, FLAG},
    {"ScreenEveryExactPassNode", TForm::Flag, 0, &g_bScreenEveryExactPassNode, FLAG},
    {"EarlyPassesForEveryKey", TForm::Flag, 0, &g_bEarlyPassesForEveryKey, FLAG},
    {"TempRegisterAboveNinePliesOnly", TForm::Flag, 0, &g_bTempRegisterAboveNinePliesOnly, FLAG},
    {"StoreInFullRegister", TForm::Flag, 0, &g_bStoreInFullRegister, FLAG},
    {"FirstKeyEarlyPassesFromMoves", TForm::Plain, 7, &g_nFirstKeyEarlyPassesFromMoves, {1, UINT8_MAX}},
    {"KnownResultsOnEmptyRegister", TForm::Flag, 0, &g_bKnownResultsOnEmptyRegister, FLAG},
    {"LastMatingMoveFirst", TForm::Flag, 1, &g_bLastMatingMoveFirst, FLAG},
    {"LastMatingCheckFirst", TForm::Flag, 1, &g_bLastMatingCheckFirst, FLAG},
    {"LastRefutationFirst", TForm::Flag, 1, &g_bLastRefutationFirst, FLAG},
    {"GlobalRegisterForceDiskAccess", TForm::Flag, 1, &g_bGlobalRegisterForceDiskAccess, FLAG},
    {"AskIfSaveAfterDecompressAllToMem", TForm::Flag, 0, &g_bAskIfSaveAfterDecompressAllToMem, FLAG},
    // The levels the options dialog may save, up to its 64, read as a flag.
    {"MultithreadingLevels", TForm::FlagKeptAsIs, 1, &g_nMultithreadingLevels, {0, 64, TOutside::LastChoice}},
    {"LogToFileTmpRegLoad", TForm::Flag, 0, &g_bLogToFileTmpRegLoad, FLAG},
    {"CustomizedVersion", TForm::Flag, 0, &g_bCustomizedVersion, FLAG},
    {"EnableManualEngineControl", TForm::Flag, 0, &g_bEnableManualEngineControl, FLAG},
    {"ScalingWarningDismissed", TForm::Flag, 0, &g_bScalingWarningDismissed, FLAG},
    {"UsePredefinedIndications", TForm::WrittenUpTo2, 0, &g_nUsePredefinedIndications, THREE_CHOICES},
    {"AutoSaveMinutes", TForm::Plain, 240, &g_nAutoSaveMinutes, NOT_NEGATIVE},
    {"AutoSaveMB", TForm::Plain, 256, &g_nAutoSaveMB, NOT_NEGATIVE},
    {"ExtendedTempRegDetails", TForm::Flag, 0, &g_bExtendedTempRegDetails, FLAG},
    {"AddTestCrashHandlerMenuItem", TForm::Flag, 0, &g_bAddTestCrashHandlerMenuItem, FLAG},
    {"UseSystemCrashHandler", TForm::Flag, 0, &g_bUseSystemCrashHandler, FLAG},
    {"LevelSplitMinPlies", TForm::Plain, 9, &g_nLevelSplitMinPlies, BYTE},
    {"HelpRunningFirstMoves", TForm::Flag, 1, &g_bHelpRunningFirstMoves, FLAG},
    {"CatchUpInFinalPass", TForm::Flag, 0, &g_bCatchUpInFinalPass, FLAG},
    // Below 2 KiB a ply the deepest lines overflowed; 64 KiB a ply gives a
    // #300 thread 38 MiB of address space, eight times the default.
    {"SearchStackBytesPerPly", TForm::Plain, 8192, &g_nSearchStackBytesPerPly, {2048, 65536}},
    {"TransformsMayMakeIllegalPositions", TForm::Flag, 0, &g_bTransformsMayMakeIllegalPositions, FLAG},
    {"ShortRegTestSeconds", TForm::Plain, 64, TReadWhenNeeded{}, {1, INT32_MAX}},
    {"RunRegressionTestInLoop", TForm::Flag, 0, TReadWhenNeeded{}, FLAG},
};

constexpr bool IsWithin(int64_t value, TRange range) { return value >= range.m_nMinimum && value <= range.m_nMaximum; }

static_assert(std::ranges::all_of(OPTIONS, [](const TOption& option) {
  return IsWithin(option.m_nDefault, option.m_Range);
}));

// The keys SaveOptions writes, in its order.
constexpr std::string_view SAVED_KEYS[] = {
    "QuickMode",
    "SchedulerLevels",
    "CustomScheduler",
    "SchedulerThreadPool",
    "ObserverLevels",
    "LichessLevels",
    "WarnAboutSecondInstanceOfProgram",
    "PromptHeuristics",
    "MaxMemRatioForTempReg",
    "ClearRegisterOnStartSolving",
    "GlobalRegisterForceDiskAccess",
    "MaxMemRatioForPrecalculatedData",
    "CommentCompatibilityMode",
    "ShowMainVariant",
    "UseMainVariantAsSortIndications",
    "LogMoves",
    "LetAnalyzeTheSameMoveInTwoThreads",
    "LongestFirstMovesFirst",
    "AllCoresBelowMateInEight",
    "RegisterInfoLog",
    "TryRelaxSpecialHeuristicsLog",
    "MinimizeToTray",
    "MultithreadingLevels",
    "EnableManualEngineControl",
    "UsePredefinedIndications",
    "UseGlobalRules",
    "ScreenEveryExactPassNode",
    "EarlyPassesForEveryKey",
    "TempRegisterAboveNinePliesOnly",
    "FirstKeyEarlyPassesFromMoves",
    "KnownResultsOnEmptyRegister",
    "LastMatingMoveFirst",
    "LastMatingCheckFirst",
    "LastRefutationFirst",
    "HelpRunningFirstMoves",
    "CatchUpInFinalPass",
    "AutoSaveMinutes",
    "AutoSaveMB",
};

constexpr const TOption* FindOption(std::string_view key) {
  for (const TOption& option : OPTIONS)
    if (option.m_Key == key) return &option;
  return nullptr;
}

static_assert(std::ranges::all_of(SAVED_KEYS, [](std::string_view key) { return FindOption(key) != nullptr; }));

// The value a global takes for a key's value within its range.
constexpr int32_t FromFile(TForm form, int32_t value) {
  switch (form) {
    case TForm::Flag:
    case TForm::FlagKeptAsIs: return value != 0;
    case TForm::PlusOne: return value + 1;
    default: return value;
  }
}

// Every value of a key's range fits its global.
template <class T>
constexpr bool FitsGlobal(const TOption& option) {
  const auto fits = [](int64_t value) {
    return value >= int64_t{std::numeric_limits<T>::min()} && value <= int64_t{std::numeric_limits<T>::max()};
  };
  return fits(FromFile(option.m_Form, option.m_Range.m_nMinimum)) &&
         fits(FromFile(option.m_Form, option.m_Range.m_nMaximum));
}

static_assert(std::ranges::all_of(OPTIONS, [](const TOption& option) {
  return std::visit(
      [&option]<class TPointer>(TPointer) {
        if constexpr (std::is_same_v<TPointer, TReadWhenNeeded>)
          return true;
        else
          return FitsGlobal<typename std::remove_pointer_t<TPointer>::value_type>(option);
      },
      option.m_pGlobal);
}));

std::string ToFile(TForm form, int32_t value) {
  switch (form) {
    case TForm::Flag: return value ? "1" : "0";
    case TForm::WrittenUpTo2: return static_cast<uint32_t>(value) > 1 ? "2" : std::to_string(value);
    case TForm::PlusOne: return std::to_string(value - 1);
    default: return std::to_string(value);
  }
}

// Each global starts with the value a missing file gives, taken from the
// table above at compile time.
template <class T>
consteval T DefaultOf(const std::atomic<T>& global) {
  for (const TOption& option : OPTIONS)
    if (auto* pointer = std::get_if<std::atomic<T>*>(&option.m_pGlobal); pointer && *pointer == &global)
      return static_cast<T>(FromFile(option.m_Form, option.m_nDefault));
  throw "not a setting";
}

int32_t Load(const TGlobal& global) {
  return std::visit(
      []<class TPointer>(TPointer pointer) -> int32_t {
        if constexpr (std::is_same_v<TPointer, TReadWhenNeeded>)
          return 0;
        else
          return pointer->load(std::memory_order_relaxed);
      },
      global);
}

void Store(const TGlobal& global, int32_t value) {
  std::visit(
      [value]<class TPointer>(TPointer pointer) {
        if constexpr (!std::is_same_v<TPointer, TReadWhenNeeded>) {
          using T = typename std::remove_pointer_t<TPointer>::value_type;
          pointer->store(static_cast<T>(value), std::memory_order_relaxed);
        }
      },
      global);
}

// A key's value as the file gives it: the default when the key is missing or
// empty; else the number it reads as, brought into the key's range.
struct TReadValue {
  int32_t m_nValue;  // as the file would hold it
  bool m_bOutOfRange = false;
  bool m_bNoNumber = false;  // a text that only reads as a number
};

TReadValue ReadValue(const TOption& option, const std::optional<std::string>& text) {
  if (!text || text->empty()) return {option.m_nDefault};
  const int64_t number = ParseProfileNumber(*text);
  const TRange range = option.m_Range;
  if (!IsWithin(number, range))
    return {number < range.m_nMinimum && range.m_Outside == TOutside::NearestBound ? range.m_nMinimum
                                                                                    : range.m_nMaximum,
            true};
  return {int32_t(number), false, !IsProfileNumber(*text)};
}

uint64_t TotalPhysicalBytes() { return GetPhysicalMemoryStatus().m_nTotalPhysicalBytes; }

uint32_t SchedulerBudgetMB(uint64_t totalBytes) { return static_cast<uint32_t>((totalBytes >> 20) * 20 / 100); }

// ratio * bytes / 100 without the product overflowing.
uint64_t PrecalculatedDataLimit(uint64_t totalBytes) {
  const uint64_t ratio = g_nMaxMemRatioForPrecalculatedData.load();
  return totalBytes / 100 * ratio + totalBytes % 100 * ratio / 100;
}

void ShowWarning(const char* polish, const char* english) {
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"), SelectLangText(polish, english, english),
                           TMessageButtons::Ok, TMessageAnswer::Ok);
}

// Data cannot be offered for a packing stronger than the one in use.
void CapRecompressionToPacking() {
  if (g_nAskForGlobalRegisterRecompression.load() <= g_nUseDataPackedForRandomAccess.load()) return;
  ShowWarning(
      "Wartość parametru AskForGlobalRegisterRecompression nie powinna być większa niż UseDataPackedForRandomAccess.",
      "Value of parameter AskForGlobalRegisterRecompression should not be greater than UseDataPackedForRandomAccess.");
  g_nAskForGlobalRegisterRecompression = g_nUseDataPackedForRandomAccess.load();
}

void WarnAboutFullSearchLog() {
  if (!g_bLogMoves.load()) return;
  ShowWarning(
      "Program został otwarty z opcją zapisu pełnego loga analizy - opcja jest niezalecana (wydłuża czas analizy i "
      "produkowane są b.duże pliki)",
      "Program has been opened with the option to write log of full analysis - this option is not recommended (it "
      "makes solving last much longer and produces large log files)");
}

// The settings file's text, read once per run and again only after the
// program writes the file: reading it for every key would parse a large file
// dozens of times.
struct TKeptOptions {
  std::mutex m_Mutex;
  std::optional<TIniDocument> m_Document;  // nothing once the file is written
  std::filesystem::path m_File;
};

TKeptOptions& KeptOptions() {
  static TKeptOptions kept;
  return kept;
}

// A key written above every section header is read as one of the
// program's section: the user who writes "LichessLevels=-1" alone in the
// file means it.
TFileRead ReadOptionsDocument(const std::filesystem::path& file, TIniDocument& document) {
  return ReadIniDocument(file, document, SECTION);
}

bool WriteOptions(const std::filesystem::path& file, std::span<const TProfileEntry> entries) {
  return WriteProfileStrings(file, SECTION, entries, SECTION);
}

void KeepOptions(const std::filesystem::path& file, TIniDocument document) {
  TKeptOptions& kept = KeptOptions();
  std::lock_guard lock(kept.m_Mutex);
  kept.m_Document = std::move(document);
  kept.m_File = file;
}

void ForgetKeptOptions() {
  TKeptOptions& kept = KeptOptions();
  std::lock_guard lock(kept.m_Mutex);
  kept.m_Document.reset();
}

// The key's value in the kept text.
std::optional<std::string> FindKept(std::string_view key) {
  TKeptOptions& kept = KeptOptions();
  std::lock_guard lock(kept.m_Mutex);
  const std::filesystem::path file = GetOptionsIniPath();
  if (!kept.m_Document || kept.m_File != file) {
    kept.m_Document.emplace();
    ReadOptionsDocument(file, *kept.m_Document);
    kept.m_File = file;
  }
  return kept.m_Document->Find(SECTION, key);
}

void WriteOption(std::string_view key, const std::string& value) {
  const TProfileEntry entry{key, value};
  WriteOptions(GetOptionsIniPath(), {&entry, 1});
  ForgetKeptOptions();
}

void WarnAboutRefusedFile(const std::filesystem::path& file, TFileRead read) {
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"),
                           file.filename().string() + ": " + FileReadFailureText(read, INI_FILE_LIMITS) +
                               "; the default settings are used.",
                           TMessageButtons::Ok, TMessageAnswer::Ok);
}

std::string RangeText(TRange range) {
  return std::to_string(range.m_nMinimum) + " to " + std::to_string(range.m_nMaximum);
}

// A warning quotes a key or a value of the file by its first bytes.
constexpr size_t SHOWN_VALUE_BYTES = 200;

// "LichessLevels=off" reads as 0, which is not off, and
// "MaxMemRatioForTempReg=1000" as 100: the user hears of every such value,
// in one warning.
void WarnAboutValuesNotTaken(const std::filesystem::path& file, const std::string& notNumbers,
                             const std::string& outOfRange) {
  if (notNumbers.empty() && outOfRange.empty()) return;
  const std::string name = file.filename().string();
  std::string text;
  if (!notNumbers.empty()) text = "Values in " + name + " that are not numbers:" + notNumbers;
  if (!outOfRange.empty())
    text += (text.empty() ? "" : "\n") + std::string("Values in ") + name +
            " outside their range:" + outOfRange;
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"), text, TMessageButtons::Ok,
                           TMessageAnswer::Ok);
}

// A key given twice is read once, from its first line: the user hears which
// value counts, in one warning for every such key (the first few named).
void WarnAboutRepeatedKeys(const std::filesystem::path& file, const std::vector<TIniDocument::TRepeatedKey>& keys) {
  if (keys.empty()) return;
  constexpr size_t NAMED_KEYS = 10;
  std::string text = "Keys given more than once in " + file.filename().string() + "; each is read from its first line:";
  for (size_t i = 0; i < keys.size() && i < NAMED_KEYS; ++i) {
    const TIniDocument::TRepeatedKey& key = keys[i];
    text += "\n" + CutTextForShowing(key.m_sKey, SHOWN_VALUE_BYTES);
    text += key.m_Value ? "=" + CutTextForShowing(*key.m_Value, SHOWN_VALUE_BYTES)
                        : " is not read: only a second [" + std::string(SECTION) + "] section gives it";
    text += " (given " + std::to_string(key.m_nCount) + " times)";
  }
  if (keys.size() > NAMED_KEYS) text += "\n... and " + std::to_string(keys.size() - NAMED_KEYS) + " more";
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"), text, TMessageButtons::Ok,
                           TMessageAnswer::Ok);
}

}  // namespace

// Defined in the order of the table: a default is found there by comparing
// addresses at compile time, and GCC checking undefined behaviour compares only
// with globals already defined.
constinit std::atomic<int32_t> g_nLanguageId{DefaultOf(g_nLanguageId)};
thread_local constinit int32_t t_nTextLanguage = -1;
constinit std::atomic<uint8_t> g_bQuickMode{DefaultOf(g_bQuickMode)};
constinit std::atomic<uint8_t> g_bWarningOnLichessDataRepetition{DefaultOf(g_bWarningOnLichessDataRepetition)};
constinit std::atomic<int16_t> g_nSchedulerLevels{DefaultOf(g_nSchedulerLevels)};
constinit std::atomic<uint8_t> g_bCheckTempRegCoherency{DefaultOf(g_bCheckTempRegCoherency)};
constinit std::atomic<uint8_t> g_bCustomScheduler{DefaultOf(g_bCustomScheduler)};
constinit std::atomic<uint8_t> g_bSchedulerThreadPool{DefaultOf(g_bSchedulerThreadPool)};
constinit std::atomic<int16_t> g_shObserverLevels{DefaultOf(g_shObserverLevels)};
constinit std::atomic<int16_t> g_shLichessLevels{DefaultOf(g_shLichessLevels)};
constinit std::atomic<uint8_t> g_nWarnAboutSecondInstanceOfProgram{DefaultOf(g_nWarnAboutSecondInstanceOfProgram)};
constinit std::atomic<uint8_t> g_bPromptHeuristics{DefaultOf(g_bPromptHeuristics)};
constinit std::atomic<uint8_t> g_nMaxMemRatioForTempReg{DefaultOf(g_nMaxMemRatioForTempReg)};
constinit std::atomic<uint8_t> g_bClearRegisterOnStartSolving{DefaultOf(g_bClearRegisterOnStartSolving)};
constinit std::atomic<uint8_t> g_bProveAnswersOfLoadedRegister{DefaultOf(g_bProveAnswersOfLoadedRegister)};
constinit std::atomic<uint8_t> g_nMaxMemRatioForPrecalculatedData{DefaultOf(g_nMaxMemRatioForPrecalculatedData)};
constinit std::atomic<uint8_t> g_bLetAnalyzeTheSameMoveInTwoThreads{DefaultOf(g_bLetAnalyzeTheSameMoveInTwoThreads)};
constinit std::atomic<uint8_t> g_bLongestFirstMovesFirst{DefaultOf(g_bLongestFirstMovesFirst)};
constinit std::atomic<uint8_t> g_bAllCoresBelowMateInEight{DefaultOf(g_bAllCoresBelowMateInEight)};
constinit std::atomic<uint8_t> g_bCommentCompatibilityMode{DefaultOf(g_bCommentCompatibilityMode)};
constinit std::atomic<uint8_t> g_bShowMainVariant{DefaultOf(g_bShowMainVariant)};
constinit std::atomic<uint8_t> g_bPasteLeavesSettingMode{DefaultOf(g_bPasteLeavesSettingMode)};
constinit std::atomic<uint8_t> g_nUseMainVariantAsSortIndications{DefaultOf(g_nUseMainVariantAsSortIndications)};
constinit std::atomic<uint8_t> g_bLogMoves{DefaultOf(g_bLogMoves)};
constinit std::atomic<uint8_t> g_bRegisterInfoLog{DefaultOf(g_bRegisterInfoLog)};
constinit std::atomic<uint8_t> g_bTryRelaxSpecialHeuristicsLog{DefaultOf(g_bTryRelaxSpecialHeuristicsLog)};
constinit std::atomic<uint8_t> g_nMinimizeToTray{DefaultOf(g_nMinimizeToTray)};
constinit std::atomic<uint8_t> g_nAskForGlobalRegisterRecompression{DefaultOf(g_nAskForGlobalRegisterRecompression)};
constinit std::atomic<uint8_t> g_nUseDataPackedForRandomAccess{DefaultOf(g_nUseDataPackedForRandomAccess)};
constinit std::atomic<uint8_t> g_bUseGlobalRules{DefaultOf(g_bUseGlobalRules)};
constinit std::atomic<uint8_t> g_bScreenEveryExactPassNode{DefaultOf(g_bScreenEveryExactPassNode)};
constinit std::atomic<uint8_t> g_bEarlyPassesForEveryKey{DefaultOf(g_bEarlyPassesForEveryKey)};
constinit std::atomic<uint8_t> g_bTempRegisterAboveNinePliesOnly{DefaultOf(g_bTempRegisterAboveNinePliesOnly)};
constinit std::atomic<uint8_t> g_bStoreInFullRegister{DefaultOf(g_bStoreInFullRegister)};
constinit std::atomic<uint8_t> g_nFirstKeyEarlyPassesFromMoves{DefaultOf(g_nFirstKeyEarlyPassesFromMoves)};
constinit std::atomic<uint8_t> g_bKnownResultsOnEmptyRegister{DefaultOf(g_bKnownResultsOnEmptyRegister)};
constinit std::atomic<uint8_t> g_bLastMatingMoveFirst{DefaultOf(g_bLastMatingMoveFirst)};
constinit std::atomic<uint8_t> g_bLastMatingCheckFirst{DefaultOf(g_bLastMatingCheckFirst)};
constinit std::atomic<uint8_t> g_bLastRefutationFirst{DefaultOf(g_bLastRefutationFirst)};
constinit std::atomic<uint8_t> g_bGlobalRegisterForceDiskAccess{DefaultOf(g_bGlobalRegisterForceDiskAccess)};
std::string g_wsPrecalcPath;
std::string g_sServerUrl;

namespace {

std::mutex g_TablebaseUrlMutex;
std::string g_sTablebaseUrl = DEFAULT_TABLEBASE_URL;

struct TDatabaseHost {
  char m_cMarker;
  const char* m_sDefault;
  std::string m_sHost;
};
TDatabaseHost g_aDatabaseHosts[] = {
    {'Y', "www.yacpdb.org", {}},  {'P', "www.softdecc.com/pdb", {}},   {'A', "www.dieschwalbe.de/albrecht", {}},
    {'M', "www.mesonchess.com", {}}, {'G', "gameknot.com", {}}, {'S', "www.chessstar.com", {}},
};

}  // namespace

std::string GetTablebaseUrl() {
  std::lock_guard lock(g_TablebaseUrlMutex);
  return g_sTablebaseUrl;
}

void SetTablebaseUrl(std::string url) {
  std::lock_guard lock(g_TablebaseUrlMutex);
  g_sTablebaseUrl = std::move(url);
}
constinit std::atomic<uint8_t> g_bAskIfSaveAfterDecompressAllToMem{DefaultOf(g_bAskIfSaveAfterDecompressAllToMem)};
constinit std::atomic<uint8_t> g_nMultithreadingLevels{DefaultOf(g_nMultithreadingLevels)};
constinit std::atomic<uint8_t> g_bLogToFileTmpRegLoad{DefaultOf(g_bLogToFileTmpRegLoad)};
constinit std::atomic<uint8_t> g_bCustomizedVersion{DefaultOf(g_bCustomizedVersion)};
constinit std::atomic<uint8_t> g_bEnableManualEngineControl{DefaultOf(g_bEnableManualEngineControl)};
constinit std::atomic<uint8_t> g_bScalingWarningDismissed{DefaultOf(g_bScalingWarningDismissed)};
constinit std::atomic<uint8_t> g_nUsePredefinedIndications{DefaultOf(g_nUsePredefinedIndications)};
constinit std::atomic<int32_t> g_nAutoSaveMinutes{DefaultOf(g_nAutoSaveMinutes)};
constinit std::atomic<int32_t> g_nAutoSaveMB{DefaultOf(g_nAutoSaveMB)};
constinit std::atomic<uint8_t> g_bExtendedTempRegDetails{DefaultOf(g_bExtendedTempRegDetails)};
constinit std::atomic<uint8_t> g_bAddTestCrashHandlerMenuItem{DefaultOf(g_bAddTestCrashHandlerMenuItem)};
constinit std::atomic<uint8_t> g_bUseSystemCrashHandler{DefaultOf(g_bUseSystemCrashHandler)};
constinit std::atomic<uint8_t> g_nLevelSplitMinPlies{DefaultOf(g_nLevelSplitMinPlies)};
constinit std::atomic<uint8_t> g_bHelpRunningFirstMoves{DefaultOf(g_bHelpRunningFirstMoves)};
constinit std::atomic<uint8_t> g_bCatchUpInFinalPass{DefaultOf(g_bCatchUpInFinalPass)};
constinit std::atomic<int32_t> g_nSearchStackBytesPerPly{DefaultOf(g_nSearchStackBytesPerPly)};
constinit std::atomic<uint8_t> g_bTransformsMayMakeIllegalPositions{DefaultOf(g_bTransformsMayMakeIllegalPositions)};

uint32_t TempRegBudgetMB(uint64_t totalBytes) {
  return static_cast<uint32_t>((totalBytes >> 20) * g_nMaxMemRatioForTempReg.load() / 100);
}

// The ratios above are constant-initialised, so these may read them.
std::atomic<uint32_t> g_nTempRegMemoryBudgetMB{TempRegBudgetMB(TotalPhysicalBytes())};
std::atomic<uint32_t> g_nSchedulerMemoryBudgetMB{SchedulerBudgetMB(TotalPhysicalBytes())};
std::atomic<uint64_t> g_nPrecalculatedDataMemoryLimit{PrecalculatedDataLimit(TotalPhysicalBytes())};

void UpdateMemoryBudgets(uint64_t totalPhysicalBytes) {
  g_nTempRegMemoryBudgetMB = TempRegBudgetMB(totalPhysicalBytes);
  g_nSchedulerMemoryBudgetMB = SchedulerBudgetMB(totalPhysicalBytes);
  g_nPrecalculatedDataMemoryLimit = PrecalculatedDataLimit(totalPhysicalBytes);
}

void LoadOptions() { LoadOptions(GetOptionsIniPath(), TotalPhysicalBytes()); }

void LoadOptions(const std::filesystem::path& file, uint64_t totalPhysicalBytes) {
  TIniDocument document;
  const TFileRead read = ReadOptionsDocument(file, document);
  if (read != TFileRead::Done && read != TFileRead::Missing) WarnAboutRefusedFile(file, read);
  std::string notNumbers;
  std::vector<std::pair<size_t, std::string>> outOfRange;  // sorted by line below
  for (const TOption& option : OPTIONS) {
    const std::optional<std::string> text = document.Find(SECTION, option.m_Key);
    const TReadValue value = ReadValue(option, text);
    const std::string entry = std::string(option.m_Key) + "=" + CutTextForShowing(text.value_or(""), SHOWN_VALUE_BYTES);
    if (value.m_bOutOfRange) {
      const size_t line = *document.LineNumber(SECTION, option.m_Key);
      outOfRange.emplace_back(line, "\nline " + std::to_string(line) + ": " + entry + " (" + RangeText(option.m_Range) +
                                        "; read as " + std::to_string(value.m_nValue) + ")");
    }
    if (value.m_bNoNumber) notNumbers += "\n" + entry + " (read as " + std::to_string(value.m_nValue) + ")";
    Store(option.m_pGlobal, FromFile(option.m_Form, value.m_nValue));
  }
  std::ranges::sort(outOfRange);
  std::string outOfRangeLines;
  for (const auto& [line, text] : outOfRange) outOfRangeLines += text;
  g_wsPrecalcPath = document.Find(SECTION, "PrecalcPath").value_or("");
  g_sServerUrl = document.Find(SECTION, "ServerUrl").value_or("");
  for (TDatabaseHost& host : g_aDatabaseHosts)
    host.m_sHost = document.Find(SECTION, std::string("ProblemDatabaseHost") + host.m_cMarker).value_or("");
  SetTablebaseUrl(document.Find(SECTION, "TablebaseUrl").value_or(DEFAULT_TABLEBASE_URL));
  const std::vector<TIniDocument::TRepeatedKey> repeated = document.RepeatedKeys(SECTION);
  KeepOptions(file, std::move(document));
  UpdateMemoryBudgets(totalPhysicalBytes);
  WarnAboutValuesNotTaken(file, notNumbers, outOfRangeLines);
  WarnAboutRepeatedKeys(file, repeated);
  CapRecompressionToPacking();
  WarnAboutFullSearchLog();
}

void SaveOptions() { SaveOptions(GetOptionsIniPath()); }

std::string GetProblemDatabaseHost(char marker) {
  for (const TDatabaseHost& host : g_aDatabaseHosts)
    if (host.m_cMarker == marker) return host.m_sHost.empty() ? host.m_sDefault : host.m_sHost;
  return {};
}

void SaveOptions(const std::filesystem::path& file) {
  std::vector<std::string> values;
  values.reserve(std::size(SAVED_KEYS));
  for (std::string_view key : SAVED_KEYS) {
    const TOption& option = *FindOption(key);
    values.push_back(ToFile(option.m_Form, Load(option.m_pGlobal)));
  }
  std::vector<TProfileEntry> entries;
  for (size_t i = 0; i < values.size(); ++i) entries.push_back({SAVED_KEYS[i], values[i]});
  WriteOptions(file, entries);
  ForgetKeptOptions();
}

void SaveLanguageId() { WriteOption("LanguageId", std::to_string(g_nLanguageId.load())); }

void SaveScalingWarningDismissed() { WriteOption("ScalingWarningDismissed", "1"); }

// Announcement numbers are 1 to 2147483647: a stored value no announcement
// can have (4294967295, left by a number -1) reads as none shown, so that it
// silences no later announcement.
uint32_t ReadLastProcessedMsgId() {
  const std::optional<std::string> text = FindKept("LastProcessedMsgId");
  const int32_t id = text && !text->empty() ? ParseProfileInt(*text) : 0;
  return id > 0 ? static_cast<uint32_t>(id) : 0;
}

void SaveLastProcessedMsgId(uint32_t id) { WriteOption("LastProcessedMsgId", std::to_string(id)); }

namespace {

// The table's row of a key, found at compile time: a key not in the table
// does not compile.
consteval const TOption& OptionOf(std::string_view key) { return *FindOption(key); }

// A key of the table read when it is needed, from the kept text: as
// LoadOptions reads it, which warned of a value it could not take.
int32_t ReadKeptOption(const TOption& option) {
  return FromFile(option.m_Form, ReadValue(option, FindKept(option.m_Key)).m_nValue);
}

// A key of the table read from the settings file itself, before LoadOptions
// ran: with the default, the range and the form LoadOptions gives it (which
// then warns of a value it could not take), and a key above the first
// section header taken as ours, as LoadOptions takes it.
int32_t ReadOptionBeforeLoad(const TOption& option) {
  TIniDocument document;
  ReadOptionsDocument(GetOptionsIniPath(), document);
  return FromFile(option.m_Form, ReadValue(option, document.Find(SECTION, option.m_Key)).m_nValue);
}

}  // namespace

int32_t ReadShortRegTestSeconds() { return ReadKeptOption(OptionOf("ShortRegTestSeconds")); }

bool ReadRunRegressionTestInLoop() { return ReadKeptOption(OptionOf("RunRegressionTestInLoop")) != 0; }

uint8_t ReadWarnAboutSecondInstanceOfProgram() {
  return static_cast<uint8_t>(ReadOptionBeforeLoad(OptionOf("WarnAboutSecondInstanceOfProgram")));
}

int32_t ReadLanguageId() { return ReadOptionBeforeLoad(OptionOf("LanguageId")); }

bool ReadUseSystemCrashHandler() { return ReadOptionBeforeLoad(OptionOf("UseSystemCrashHandler")) != 0; }

// What the save dialog of the temporary register stored last; before it is
// first shown, a file of 256 MB, compressed.
std::atomic<uint32_t> g_nTmpRegSaveSizeMB{256};
std::atomic<uint8_t> g_bTmpRegSaveCompress{1};

namespace {

// The text keys and where each is kept, in the order LoadOptions reads them.
template <class TVisit>
void ForEachTextSetting(TVisit visit) {
  visit("PrecalcPath", g_wsPrecalcPath);
  visit("ServerUrl", g_sServerUrl);
  for (TDatabaseHost& host : g_aDatabaseHosts) visit(std::string("ProblemDatabaseHost") + host.m_cMarker, host.m_sHost);
  std::lock_guard lock(g_TablebaseUrlMutex);
  visit("TablebaseUrl", g_sTablebaseUrl);
}

}  // namespace

TSettingsRecord TakeSettingsRecord() {
  TSettingsRecord record;
  for (const TOption& option : OPTIONS) record.m_vNumbers.push_back({option.m_Key, Load(option.m_pGlobal)});
  ForEachTextSetting([&record](std::string key, const std::string& value) {
    record.m_vTexts.push_back({std::move(key), value});
  });
  return record;
}

void RestoreSettingsRecord(const TSettingsRecord& record) {
  size_t index = 0;
  for (const TOption& option : OPTIONS) Store(option.m_pGlobal, record.m_vNumbers.at(index++).m_nValue);
  index = 0;
  ForEachTextSetting([&record, &index](const std::string&, std::string& value) {
    value = record.m_vTexts.at(index++).m_sValue;
  });
}

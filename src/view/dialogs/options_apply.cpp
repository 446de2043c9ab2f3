/*
 * Checks the options dialog's fields in one pass from top to bottom and writes them to the global
 * settings, stopping at the first refused entry. The settings from the memory ratios to manual
 * control are written as their steps pass, so a copy taken at the start puts them back when a
 * later step refuses. The remaining switches are written only after the last check that can
 * refuse. The warnings and the new memory budget come at the end, and small formatters turn the
 * same settings into captions without changing them.
 */
#include "view/dialogs/options_apply.h"

#include <algorithm>
#include <cstdio>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "search/threads/scheduler/scheduler_pool.h"
#include "view/startup_checks.h"
#include "view/view_state.h"

namespace {

namespace C = OptionsControl;

constexpr int MAX_SCHEDULER_LEVELS = 9;
constexpr int MAX_TABLEBASE_LEVELS = 255;
constexpr uint64_t MAX_THREADS = 64;
constexpr int MAX_LEVELS = 64;
// The sum of threads over the levels must stay below this, so it often limits the levels long
// before MAX_LEVELS does.
constexpr int64_t THREAD_BUDGET = 32767;

// Whole megabytes up to 999, then gigabytes with one decimal. The switch is at 1000 but the
// divisor is 1024, so 1000 MB reads "1.0 GB" and 1536 MB reads "1.5 GB".
std::string MemoryText(uint64_t bytes) {
  const uint64_t mb = bytes >> 20;
  char text[32];
  if (mb >= 1000) std::snprintf(text, sizeof text, "%0.1f GB", double(mb) / 1024);
  else std::snprintf(text, sizeof text, "%d MB", int(mb));
  return text;
}

// The ratio is a percentage: 25 of 16 GB gives 4 GB. A ratio of -1 must be handled before the
// call, as the cast would make it a huge unsigned number.
uint64_t RatioBytes(int64_t ratio, uint64_t totalPhysicalBytes) {
  return uint64_t(ratio) * totalPhysicalBytes / 100;
}

// A field read as a number: at most 14 characters, blanks trimmed.
struct TNumberField {
  // Kept beside the number because the value alone cannot tell an empty field from a typed 0.
  std::string m_sText;
  long long m_nValue;
};

TNumberField ReadNumberField(const TDialogFields& fields, int id) {
  // The cut comes before the trim, so leading blanks use up part of the 14 characters. What is
  // left cannot overflow a long long.
  std::string text = TrimBlanks(fields.Text(id).substr(0, 14));
  const long long value = LeadingInteger(text);
  return {std::move(text), value};
}

// An edit whose 0 must be typed as such: letters are no 0.
bool IsZeroTyped(const TNumberField& field) { return field.m_nValue != 0 || field.m_sText.starts_with('0'); }

// The settings the steps may change before a later step refuses.
struct TSavedOptions {
  // The initializers copy the globals when the object is constructed, so it has to exist before
  // the first setting is written. A setting that is written ahead of a possible refusal needs a
  // member here and a line in Restore.
  uint8_t m_nPrecalcRatio = g_nMaxMemRatioForPrecalculatedData;
  uint64_t m_nPrecalcLimit = g_nPrecalculatedDataMemoryLimit;
  uint8_t m_nTempRegRatio = g_nMaxMemRatioForTempReg;
  int16_t m_nSchedulerLevels = g_nSchedulerLevels;
  int16_t m_nTablebaseLevels = g_shLichessLevels;
  uint64_t m_nThreads = g_nEngineThreads;
  uint8_t m_nLevels = g_nMultithreadingLevels;
  bool m_bThreadsOfUser = g_bEngineThreadsOfUser;
  uint8_t m_bManualControl = g_bEnableManualEngineControl;

  void Restore() const {
    g_nMaxMemRatioForPrecalculatedData = m_nPrecalcRatio;
    g_nPrecalculatedDataMemoryLimit = m_nPrecalcLimit;
    g_nMaxMemRatioForTempReg = m_nTempRegRatio;
    g_nSchedulerLevels = m_nSchedulerLevels;
    g_shLichessLevels = m_nTablebaseLevels;
    g_nEngineThreads = m_nThreads;
    g_nMultithreadingLevels = m_nLevels;
    g_bEngineThreadsOfUser = m_bThreadsOfUser;
    // Manual control also affects the commands, so they are refreshed again, but only if the
    // refused pass had really switched it.
    if (g_bEnableManualEngineControl != m_bManualControl) {
      g_bEnableManualEngineControl = m_bManualControl;
      CurrentHost().RefreshCommands();
    }
  }
};

// t + t^2 + ... + t^L, or nothing when a power or a sum passes the budget.
bool WithinThreadBudget(uint64_t threads, int levels) {
  int64_t power = 1;
  int64_t sum = 0;
  for (int level = 0; level < levels; ++level) {
    power *= int64_t(threads);
    // Testing each power at once keeps the product small: at most 32767 times 64 before the loop
    // leaves, far from overflow.
    if (power > THREAD_BUDGET) return false;
    sum += power;
    if (sum > THREAD_BUDGET) return false;
  }
  // The limit itself is refused. Two threads on 14 levels sum to 32766 and pass; a 15th level
  // brings the power 32768 and fails. With 64 threads two levels give 4160, while a third is too
  // much.
  return sum < THREAD_BUDGET;
}

std::string TablebaseLevelsMessage() {
  const std::string url = GetTablebaseUrl();
  // The lower bound is spelled out here and tested as a literal in ApplyOptionsDialog, so the two
  // must change together.
  const std::string range = " (min=-1, max=" + std::to_string(MAX_TABLEBASE_LEVELS) + ").";
  return SelectLangText<std::string>(
      "Nieprawidłowa liczba poziomów analizy z rozwiązaniami pobieranymi z " + url + range,
      "Invalid number of levels of analysis with solutions dowanloaded from " + url + range,
      "Неправильна кількість рівнів аналізу з розв'язками, завантаженими з " + url + range);
}

// The list order decides if several buttons are checked. The last choice of a group is not looked
// up: its value is passed as the fallback, which also covers a group with nothing checked.
uint8_t FirstChecked(const TDialogFields& fields, std::initializer_list<std::pair<int, uint8_t>> buttons,
                     uint8_t otherwise) {
  for (const auto& [id, value] : buttons)
    if (fields.IsChecked(id)) return value;
  return otherwise;
}

// Callers return this result directly, so no later step runs after the settings are put back.
TOptionsApplyResult Refuse(TDialogFields& fields, const TSavedOptions& saved, TDialogNotice notice,
                           const std::string& text) {
  fields.Message(notice, text);
  saved.Restore();
  return {};
}

}  // namespace

// Accepts digits only, so a sign, an inner blank or an empty field gives no value, and the caller
// can tell that from a typed 0.
std::optional<uint64_t> ReadUnsignedField(const TDialogFields& fields, int id) {
  const std::string text = TrimBlanks(fields.Text(id).substr(0, 254));
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // A number too long for 64 bits sticks at the maximum instead of wrapping to a small one that
    // would pass a range check. The loop still goes on, so a letter after the digits is refused as
    // well.
    value = value > (UINT64_MAX - 9) / 10 ? UINT64_MAX : value * 10 + uint64_t(c - '0');
  }
  return value;
}

std::string FormatTempRegMemoryText(int64_t ratio, uint64_t totalPhysicalBytes) {
  // With -1 the budget in force is shown instead of a share of the memory. It is kept in
  // megabytes, and is widened before the shift so that 4096 MB or more does not overflow 32 bits.
  if (ratio == -1) return MemoryText(uint64_t(g_nTempRegMemoryBudgetMB.load()) << 20);
  return MemoryText(RatioBytes(ratio, totalPhysicalBytes));
}

std::string FormatPrecalcMemoryText(int64_t ratio, uint64_t totalPhysicalBytes) {
  // This limit is already in bytes, unlike the temporary-data budget, so it needs no shift.
  if (ratio == -1) return MemoryText(g_nPrecalculatedDataMemoryLimit);
  return MemoryText(RatioBytes(ratio, totalPhysicalBytes));
}

std::string ThreadsInForceText(uint16_t plies) {
  const TThreadSetting solve = WindowThreadSetting(plies);
  const uint64_t threads = solve.m_nThreads;
  // A level count of 0 in the window's setting means that the global one applies.
  const uint8_t levels = solve.m_nLevels != 0 ? solve.m_nLevels : g_nMultithreadingLevels.load();
  // An empty text says that a solve would run just what the options show; otherwise the result
  // reads like "8 ^ 2", threads before levels.
  if (threads == g_nEngineThreads.load() && levels == g_nMultithreadingLevels.load()) return {};
  const std::string runs = std::to_string(threads) + " ^ " + std::to_string(levels);
  return SelectLangText<std::string>("do ustawienia tutaj rozwiązywanie używa " + runs,
                                     "until set here, a solve runs " + runs,
                                     "доки не задано тут, розв'язування використовує " + runs);
}

const char* ThreadSettingsNotSavedText() {
  return SelectLangText("Ustawienia wątków nie zostaną zapisane", "Note that thread settings will not be saved",
                        "Зверніть увагу: налаштування потоків не буде збережено");
}

TOptionsApplyResult ApplyOptionsDialog(TDialogFields& fields, uint64_t totalPhysicalBytes) {
  // Must stay ahead of every write below, since it is what a refusal goes back to.
  const TSavedOptions saved;
  const auto info = TDialogNotice::Information;

  // The precalculated-data ratio and its budget.
  const auto precalc = ReadUnsignedField(fields, C::PrecalcRatio);
  // The range is tested on the full 64-bit value; after the cast to 8 bits, 256 would look like 0.
  if (!precalc || *precalc > 100)
    return Refuse(fields, saved, info,
                  SelectLangText("Nieprawidłowa wartość w polu z proporcją pamięci dla danych prekalkulowanych.",
                                 "Improper value in field with memory ratio for precalculated data.",
                                 "Неправильне значення в полі частки пам'яті для попередньо обчислених даних."));
  g_nMaxMemRatioForPrecalculatedData = uint8_t(*precalc);
  g_nPrecalculatedDataMemoryLimit = RatioBytes(int64_t(*precalc), totalPhysicalBytes);

  // The temporary-data ratio.
  const auto tempReg = ReadUnsignedField(fields, C::TempRegRatio);
  if (!tempReg || *tempReg > 100)
    return Refuse(fields, saved, info,
                  SelectLangText("Nieprawidłowa wartość w polu z proporcją pamięci dla danych tymczasowych.",
                                 "Improper value in field with memory ratio for temporary data.",
                                 "Неправильне значення в полі частки пам'яті для тимчасових даних."));
  // Only the ratio is stored here. The budget that follows from it is worked out at the very end,
  // when nothing can refuse any more, so a refusal has no budget to undo.
  g_nMaxMemRatioForTempReg = uint8_t(*tempReg);

  // Scheduler levels.
  const TNumberField scheduler = ReadNumberField(fields, C::SchedulerLevels);
  // The last test catches letters, which read as 0 and would otherwise pass as a valid level
  // count.
  if (scheduler.m_sText.empty() || scheduler.m_nValue < 0 || scheduler.m_nValue > MAX_SCHEDULER_LEVELS ||
      !IsZeroTyped(scheduler)) {
    const std::string range = " (min=0, max=" + std::to_string(MAX_SCHEDULER_LEVELS) + ").";
    return Refuse(fields, saved, info,
                  SelectLangText<std::string>("Nieprawidłowa liczba poziomów harmonogramu" + range,
                                              "Invalid number of scheduler levels" + range,
                                              "Неправильна кількість рівнів планувальника" + range));
  }
  g_nSchedulerLevels = int16_t(scheduler.m_nValue);

  // Levels of the online tablebase.
  const TNumberField tablebase = ReadNumberField(fields, C::TablebaseLevels);
  if (tablebase.m_sText.empty() || tablebase.m_nValue < -1 || tablebase.m_nValue > MAX_TABLEBASE_LEVELS ||
      !IsZeroTyped(tablebase))
    return Refuse(fields, saved, info, TablebaseLevelsMessage());
  // Needs a signed type wider than 8 bits, because both -1 and 255 are accepted.
  g_shLichessLevels = int16_t(tablebase.m_nValue);

  // Threads and levels: clamped, never refused alone.
  uint64_t threads = uint64_t(ReadNumberField(fields, C::Threads).m_nValue);
  // An empty field or letters read as 0 and become 1 thread; 100 becomes 64.
  threads = threads > MAX_THREADS ? MAX_THREADS : threads == 0 ? 1 : threads;
  g_nEngineThreads = threads;
  int levels = 1;
  // With a single thread the levels field is not read at all, and the level count is 1.
  if (threads >= 2) {
    const long long typed = ReadNumberField(fields, C::Levels).m_nValue;
    if (typed >= 0) {
      // A typed 0 becomes 1 and 100 becomes 64, each with a notice that does not stop the check. A
      // negative entry skips this and leaves 1 level without a notice.
      levels = int(std::clamp<long long>(typed, 1, MAX_LEVELS));
      if (levels != typed)
        fields.Message(info, "Improper value in multithreading levels option: value truncated/adjusted");
    }
  }
  g_nMultithreadingLevels = uint8_t(levels);
  // The flag is only ever set here: confirming unchanged numbers leaves it as it was, and a
  // refusal puts the old value back.
  if (threads != saved.m_nThreads || levels != saved.m_nLevels) g_bEngineThreadsOfUser = true;

  // Each number is within its own range by now, but the pair can still be too much, such as 64
  // threads on 3 levels. The globals already hold the pair, so the refusal has to restore them.
  if (!WithinThreadBudget(threads, levels))
    return Refuse(fields, saved, info,
                  SelectLangText("Zbyt wiele wątków i/lub poziomów wielowątkowości.",
                                 "Too many threads and/or multithreading levels.",
                                 "Забагато потоків та/або рівнів багатопотоковості."));
  const bool bThreadsChanged = threads != saved.m_nThreads || levels != saved.m_nLevels;

  // Manual engine control, with its warning when it is switched on.
  const uint8_t manual = fields.IsChecked(C::ManualControlYes) ? 1 : 0;
  g_bEnableManualEngineControl = manual;
  // Shown only when the control goes from off to on, not each time the dialog is confirmed with it
  // on.
  if (manual && !saved.m_bManualControl)
    fields.Message(
        TDialogNotice::Warning,
        SelectLangText("Ręczne sterowanie silnikiem (dostępne z menu kontekstowego w obszarze postępu) należy "
                       "stosować bardzo ostrożnie, w przeciwnym razie może prowadzić do pominięcia rozwiązań lub "
                       "fałszywych rozwiązań.",
                       "Note that manual engine control (reachable from context menu in progress info area) "
                       "should be used very carefully, otherwise can result in skipping solutions or false "
                       "positives.",
                       "Ручне керування рушієм (доступне з контекстного меню в області поступу) слід "
                       "використовувати дуже обережно, інакше можна пропустити розв'язки або отримати хибні."));
  // Runs after the flag is written; should the auto-save step refuse, Restore switches the flag
  // back and refreshes once more.
  if (manual != saved.m_bManualControl) CurrentHost().RefreshCommands();

  // Auto-save: an empty field is 0, letters are refused.
  const TNumberField minutes = ReadNumberField(fields, C::AutoSaveMinutes);
  const TNumberField megabytes = ReadNumberField(fields, C::AutoSaveMB);
  const auto invalidAutoSave = [](const TNumberField& field) {
    // Stricter about zero than the level fields: only a single "0" or an empty field counts, so
    // "00" is refused.
    return field.m_nValue < 0 || (field.m_nValue == 0 && field.m_sText != "0" && !field.m_sText.empty());
  };
  // The upper bound matters because the fields can hold more digits than the 32-bit settings:
  // 3000000000 is refused here rather than mangled by the casts below.
  if (invalidAutoSave(minutes) || invalidAutoSave(megabytes) || minutes.m_nValue > INT32_MAX ||
      megabytes.m_nValue > INT32_MAX)
    return Refuse(fields, saved, TDialogNotice::Warning,
                  SelectLangText("Nieprawidłowe ustawienia automatycznego zapisu", "Invalid settings for auto save",
                                 "Неправильні налаштування автозбереження"));

  // From here on nothing refuses, which is why these settings are absent from TSavedOptions. A new
  // check that can refuse belongs above this line.
  g_nAutoSaveMinutes = int32_t(minutes.m_nValue);
  g_nAutoSaveMB = int32_t(megabytes.m_nValue);
  g_bQuickMode = fields.IsChecked(C::QuickMode);
  g_bPromptHeuristics = fields.IsChecked(C::PromptHeuristics);
  g_bShowMainVariant = fields.IsChecked(C::ShowMainVariant);
  g_bLogMoves = fields.IsChecked(C::LogMoves);
  g_nMinimizeToTray = FirstChecked(fields, {{C::TrayNo, 0}, {C::TrayYes, 1}}, 2);
  // The values do not follow a plain no/yes order: 2 is the yes button, and 1 stands for neither
  // button being checked.
  g_nWarnAboutSecondInstanceOfProgram = FirstChecked(fields, {{C::WarnNo, 0}, {C::WarnYes, 2}}, 1);
  g_bClearRegisterOnStartSolving = fields.IsChecked(C::ClearRegisterOnStart);
  g_bCustomScheduler = fields.IsChecked(C::CustomScheduler);
  g_bSchedulerThreadPool = fields.IsChecked(C::SchedulerThreadPool);
  g_nUseMainVariantAsSortIndications = FirstChecked(fields, {{C::MainVariantAll, 2}, {C::MainVariantYes, 1}}, 0);
  g_nUsePredefinedIndications = FirstChecked(fields, {{C::PredefinedMark, 2}, {C::PredefinedYes, 1}}, 0);
  g_bUseGlobalRules = fields.IsChecked(C::GlobalRulesYes);

  // Done on every confirmation with the pool off, whether or not it was on before.
  if (!g_bSchedulerThreadPool) g_SchedulerThreadPool.Shutdown();

  if (g_bLogMoves && g_nSchedulerLevels != 0)
    fields.Message(TDialogNotice::Warning,
                   SelectLangText("Pełne logowanie analizy jest włączone. Zaleca się wyłączenie harmonogramu dla "
                                  "czytelności/liniowości zapisów logu.",
                                  "Full analysis logging is on. It is highly recommended to switch off scheduler "
                                  "for readability/linearity of log records.",
                                  "Повне журналювання аналізу ввімкнено. Наполегливо рекомендується вимкнути "
                                  "планувальник для читабельності/лінійності записів журналу."));
  // Only a notice: the custom scheduler setting stays on, and the level count of 0 is kept too.
  if (g_nSchedulerLevels == 0 && g_bCustomScheduler)
    fields.Message(TDialogNotice::Warning,
                   SelectLangText("Uwaga: z powodu SchedulerLevels=0 własny harmonogram będzie wyłączony",
                                  "Note: Due to SchedulerLevels=0, Custom scheduler will be off",
                                  "Увага: через SchedulerLevels=0 власний планувальник буде вимкнено"));

  // Needs the new ratio in place, and reaches the problems that are already built.
  UpdateTempRegMemoryBudget(totalPhysicalBytes);
  return {true, bThreadsChanged};
}

void UpdateTempRegMemoryBudget(uint64_t totalPhysicalBytes) {
  const uint32_t before = g_nTempRegMemoryBudgetMB;
  UpdateMemoryBudgets(totalPhysicalBytes);
  // The comparison is in whole megabytes. When the budget is the same, the collection is not
  // locked and no problem is touched; otherwise each built problem gets its quota updated, and
  // entries without one are skipped.
  if (g_nTempRegMemoryBudgetMB == before) return;
  std::lock_guard lock(g_csProblemCollection);  // no entry is built or put to rest meanwhile
  for (auto& [id, entry] : g_ProblemFile.m_mapProblems)
    if (TProblem* problem = entry.BuiltProblem()) problem->m_tempRegister.UpdateMemoryQuota();
}

#pragma once
// The logic of the options dialog: the values it shows, the memory texts
// beside the two ratios, and the checked apply of its fields to the running
// program. The dialog's window only fills and reads its controls.

#include <cstdint>
#include <optional>
#include <string>

#include "view/dialogs/dialog_fields.h"

// The control ids of the options dialog; each control carries its id as its
// object name.
namespace OptionsControl {
enum : int {
  Ok = 1,
  Cancel = 2,
  Threads = 861,
  Levels = 866,
  QuickMode = 921,
  SafeMode = 922,
  TempRegRatio = 951,
  TempRegMemory = 952,
  SchedulerLevels = 925,
  CustomScheduler = 972,
  SchedulerThreadPool = 236,
  MainVariantNo = 976,
  MainVariantYes = 977,
  MainVariantAll = 978,
  ObserverLevels = 926,
  PrecalcRatio = 969,
  PrecalcMemory = 970,
  TablebaseLevels = 987,
  ClearRegisterOnStart = 966,
  PromptHeuristics = 940,
  ShowMainVariant = 973,
  TrayNo = 982,
  TrayYes = 983,
  TrayWithCtrl = 984,
  LogMoves = 986,
  WarnNo = 989,
  WarnYes = 990,
  WarnStatusLine = 991,
  ManualControlNo = 995,
  ManualControlYes = 994,
  PredefinedNo = 997,
  PredefinedYes = 998,
  PredefinedMark = 999,
  AutoSaveMinutes = 229,
  AutoSaveMB = 230,
  GlobalRulesNo = 240,
  GlobalRulesYes = 241,
  SaveSettings = 955,
  // The captions inside the lines that no code reads.
  ThreadsLevelsCaret = 865,
  ThreadsInForce = 867,
  CustomSchedulerLabel = 971,
  ThreadPoolLabel = 235,
  AutoSaveEveryLabel = 227,
  AutoSaveSizeLabel = 228,
  AutoSaveMBLabel = 231,
};
}

// Succeeds only for a text of decimal digits, blanks around it trimmed (at
// most 254 characters are read); larger values saturate.
std::optional<uint64_t> ReadUnsignedField(const TDialogFields& fields, int id);

// The memory a ratio of the physical memory stands for: "N MB", or "x.y GB"
// from 1000 MB up. A ratio of -1 gives the budget in force.
std::string FormatTempRegMemoryText(int64_t ratio, uint64_t totalPhysicalBytes);
std::string FormatPrecalcMemoryText(int64_t ratio, uint64_t totalPhysicalBytes);

struct TOptionsApplyResult {
  bool m_bApplied = false;                // every value is in force
  bool m_bThreadSettingsChanged = false;  // the thread count or the levels changed
};

// Checks the fields in a fixed order and applies each value to the settings
// in force. The first refused field shows its message and puts back every
// value the earlier steps changed; clamped thread and level counts are no
// error. Notices that need no answer are shown on the way.
TOptionsApplyResult ApplyOptionsDialog(TDialogFields& fields, uint64_t totalPhysicalBytes);

// Recomputes the memory budgets from the ratios in force; when the
// temporary registers' budget changed, every problem of the open file with
// its register built takes the new quota (a problem at rest takes it when
// it is built).
void UpdateTempRegMemoryBudget(uint64_t totalPhysicalBytes);

// Beside the thread fields, which hold the user's setting: the threads ^
// levels a solve of a problem of the plies runs on while that setting is not
// the user's own and the window's defaults give another ("until set here, a
// solve runs 24 ^ 1"); empty when the fields say what runs.
std::string ThreadsInForceText(uint16_t plies);

// The message shown after "Save settings" when the thread settings changed.
const char* ThreadSettingsNotSavedText();

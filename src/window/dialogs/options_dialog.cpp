/*
 * Shows the program-wide options kept in global variables and applies the changes the user makes.
 * The constructor builds the controls from a table, sets the buttons, lets Fill write the edits
 * and labels, and then connects the two memory ratios to their labels. OK and the save button both
 * end in Apply, which closes the dialog only if ApplyOptionsDialog reports the fields as applied.
 * Cancel leaves without calling Apply.
 */
#include "window/dialogs/options_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/settings.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "view/dialogs/options_apply.h"
#include "view/view_state.h"
#include "window/dialogs/dialog_table.h"

namespace {

namespace C = OptionsControl;

QString Number(long long value) { return QString::number(value); }

// Looks for the value among the listed pairs and otherwise takes the last argument: a tray setting
// of 2 is not listed and so gives TrayWithCtrl.
int ChoiceOf(uint8_t value, std::initializer_list<std::pair<uint8_t, int>> choices, int above) {
  for (const auto& [setting, id] : choices)
    if (value == setting) return id;
  return above;
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(SelectLangText("Opcje", "Options", "Параметри"));
  QDialogButtonBox* buttons = BuildDialog(*this, OptionsDialogTable(), QString::fromStdString(GetTablebaseUrl()));
  // The lookup is used without a null test, so each id passed here must have a row in the options
  // table.
  const auto check = [this](int id, bool bOn) { findChild<QAbstractButton*>(QString::number(id))->setChecked(bOn); };
  check(g_bQuickMode ? C::QuickMode : C::SafeMode, true);
  check(C::CustomScheduler, g_bCustomScheduler);
  check(C::SchedulerThreadPool, g_bSchedulerThreadPool);
  check(ChoiceOf(g_nUseMainVariantAsSortIndications, {{0, C::MainVariantNo}, {1, C::MainVariantYes}},
                 C::MainVariantAll),
        true);
  check(C::ClearRegisterOnStart, g_bClearRegisterOnStartSolving);
  check(C::PromptHeuristics, g_bPromptHeuristics);
  check(C::ShowMainVariant, g_bShowMainVariant);
  check(ChoiceOf(g_nMinimizeToTray, {{0, C::TrayNo}, {1, C::TrayYes}}, C::TrayWithCtrl), true);
  check(C::LogMoves, g_bLogMoves);
  // A value of none of the buttons leaves them all unchecked.
  if (const int warn = ChoiceOf(g_nWarnAboutSecondInstanceOfProgram,
                                {{0, C::WarnNo}, {2, C::WarnYes}, {1, C::WarnStatusLine}}, 0))
    check(warn, true);
  check(g_bEnableManualEngineControl ? C::ManualControlYes : C::ManualControlNo, true);
  check(ChoiceOf(g_nUsePredefinedIndications, {{0, C::PredefinedNo}, {1, C::PredefinedYes}}, C::PredefinedMark),
        true);
  check(g_bUseGlobalRules ? C::GlobalRulesYes : C::GlobalRulesNo, true);
  m_pTempRegMemory = findChild<QLabel*>(QString::number(C::TempRegMemory));
  m_pPrecalcMemory = findChild<QLabel*>(QString::number(C::PrecalcMemory));

  // OK is wired to its click rather than to the box's accepted signal, so it closes the window
  // only by way of Apply.
  QPushButton* ok = findChild<QPushButton*>("1");
  QPushButton* save = findChild<QPushButton*>(QString::number(C::SaveSettings));
  connect(ok, &QPushButton::clicked, this, [this] { Apply(false); });
  connect(save, &QPushButton::clicked, this, [this] { Apply(true); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Fill runs before the follow calls, so its setText calls do not set off their handlers, and it
  // needs the two memory labels looked up above.
  Fill();
  ApplyControlHelp(*this, OptionsDialogHelp());

  const uint64_t total = GetTotalPhysicalMemory();
  // Updates a memory label while its ratio is typed. Text that yields no number leaves the label
  // as it was, and a huge ratio is capped at INT32_MAX before formatting.
  const auto follow = [this, total](int ratioId, QLabel* memory, auto format) {
    auto* edit = findChild<QLineEdit*>(QString::number(ratioId));
    connect(edit, &QLineEdit::textChanged, this, [this, ratioId, memory, total, format] {
      if (const auto ratio = ReadUnsignedField(TWidgetFields(*this), ratioId))
        memory->setText(QString::fromStdString(format(int64_t(std::min<uint64_t>(*ratio, INT32_MAX)), total)));
    });
  };
  follow(C::TempRegRatio, m_pTempRegMemory, FormatTempRegMemoryText);
  follow(C::PrecalcRatio, m_pPrecalcMemory, FormatPrecalcMemoryText);
}

void OptionsDialog::Fill() {
  const auto set = [this](int id, const QString& text) {
    findChild<QLineEdit*>(QString::number(id))->setText(text);
  };
  set(C::Threads, QString::number(qulonglong(g_nEngineThreads.load())));
  set(C::Levels, Number(g_nMultithreadingLevels));
  set(C::TempRegRatio, Number(g_nMaxMemRatioForTempReg));
  set(C::SchedulerLevels, Number(g_nSchedulerLevels));
  set(C::ObserverLevels, Number(g_shObserverLevels));
  set(C::PrecalcRatio, Number(g_nMaxMemRatioForPrecalculatedData));
  set(C::TablebaseLevels, Number(g_shLichessLevels));
  set(C::AutoSaveMinutes, Number(g_nAutoSaveMinutes));
  set(C::AutoSaveMB, Number(g_nAutoSaveMB));
  // Loaded once, so that the test and the use see the same pointer even if the global changes in
  // between; with no current problem, 1 ply is assumed.
  const TProblem* shown = g_pCurrentProblem.load();
  findChild<QLabel*>(QString::number(C::ThreadsInForce))
      ->setText(QString::fromStdString(ThreadsInForceText(shown ? shown->m_nPlies : 1)));
  const uint64_t total = GetTotalPhysicalMemory();
  m_pTempRegMemory->setText(QString::fromStdString(FormatTempRegMemoryText(-1, total)));
  m_pPrecalcMemory->setText(QString::fromStdString(FormatPrecalcMemoryText(-1, total)));
}

void OptionsDialog::Apply(bool bSave) {
  TWidgetFields fields(*this);
  const TOptionsApplyResult result = ApplyOptionsDialog(fields, GetTotalPhysicalMemory());
  if (!result.m_bApplied) return;
  if (bSave) {
    // The notice does not stop the saving; with plain OK neither happens.
    if (result.m_bThreadSettingsChanged) fields.Message(TDialogNotice::Information, ThreadSettingsNotSavedText());
    SaveOptions();
  }
  if (parentWidget()) parentWidget()->update();
  accept();
}

int ShowOptionsDialog(QWidget* parent) {
  OptionsDialog dialog(parent);
  return dialog.exec();
}

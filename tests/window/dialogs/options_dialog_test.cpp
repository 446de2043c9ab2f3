/*
 * Covers the options dialog from its fields to the global settings and the ini file. OK checks the
 * entries and puts them in force without saving, while Save Settings also writes to the file. The
 * globals are set before a dialog is constructed, because its fields start from them. Messages go
 * to fake prompts, and ReadKey looks at what reached the file.
 */
#include "window/dialogs/options_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>

#include "app/file_utils.h"
#include "app/settings.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "view/dialogs/options_apply.h"
#include "view/view_state.h"
#include "window/window_fixture.h"

namespace {

namespace C = OptionsControl;

QLineEdit* Edit(OptionsDialog& dialog, int id) { return dialog.findChild<QLineEdit*>(QString::number(id)); }
QPushButton* Button(OptionsDialog& dialog, int id) { return dialog.findChild<QPushButton*>(QString::number(id)); }

std::string ReadKey(const char* key) {
  // The last argument is what a missing key yields, so a setting that was not saved compares equal
  // to it.
  return ReadProfileString(GetOptionsIniPath(), "chess", key, "");
}

}  // namespace

TEST(OptionsDialog, ARefusedFieldKeepsTheDialogAndOkPutsTheValuesInForce) {
  TWindowTestFolder folder("options_dialog_ok");
  TFakePrompts prompts;
  g_nMaxMemRatioForTempReg = 20;
  g_nEngineThreads = 4;
  OptionsDialog dialog;
  dialog.show();
  EXPECT_EQ(Edit(dialog, C::TempRegRatio)->text(), "20");
  EXPECT_EQ(Edit(dialog, C::Threads)->text(), "4");
  EXPECT_GT(Edit(dialog, C::Threads)->toolTip().size(), 100);
  EXPECT_EQ(Edit(dialog, C::Threads)->toolTipDuration(), 32000);

  // 101 is refused and 30 is accepted further down; the refusal leaves both the dialog and the
  // typed text in place.
  Edit(dialog, C::TempRegRatio)->setText("101");
  Button(dialog, 1)->click();
  ASSERT_EQ(prompts.m_vShown.size(), 1u);
  EXPECT_EQ(prompts.m_vShown[0].m_sText, "Improper value in field with memory ratio for temporary data.");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Edit(dialog, C::TempRegRatio)->text(), "101");  // the entry stays for correction

  Edit(dialog, C::TempRegRatio)->setText("30");
  Button(dialog, 1)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(g_nMaxMemRatioForTempReg.load(), 30);
  EXPECT_EQ(ReadKey("MaxMemRatioForTempReg"), "");  // OK saves nothing
}

TEST(OptionsDialog, SaveSettingsTellsOfTheThreadsAndSavesTheRest) {
  TWindowTestFolder folder("options_dialog_save");
  TFakePrompts prompts;
  g_nEngineThreads = 4;
  g_nMultithreadingLevels = 1;
  OptionsDialog dialog;
  dialog.show();
  // The thread count differs from the 4 in force, which brings up the note. The 6 still takes
  // effect for the running program, and the 90 minutes reach the file.
  Edit(dialog, C::Threads)->setText("6");
  Edit(dialog, C::AutoSaveMinutes)->setText("90");
  Button(dialog, C::SaveSettings)->click();
  ASSERT_EQ(prompts.m_vShown.size(), 1u);
  EXPECT_EQ(prompts.m_vShown[0].m_sText, "Note that thread settings will not be saved");
  EXPECT_EQ(ReadKey("AutoSaveMinutes"), "90");
  EXPECT_EQ(g_nEngineThreads.load(), 6u);
}

TEST(OptionsDialog, TheMemoryLabelFollowsTheRatio) {
  TWindowTestFolder folder("options_dialog_memory");
  OptionsDialog dialog;
  Edit(dialog, C::TempRegRatio)->setText("50");
  const auto* label = dialog.findChild<QLabel*>(QString::number(C::TempRegMemory));
  // The expected text comes from the same formatter and this machine's own memory size, so the
  // test does not depend on how much memory is fitted.
  EXPECT_EQ(label->text().toStdString(), FormatTempRegMemoryText(50, GetTotalPhysicalMemory()));
  // Text that is not a number leaves the label at the last good ratio, 50.
  Edit(dialog, C::TempRegRatio)->setText("5x");
  EXPECT_EQ(label->text().toStdString(), FormatTempRegMemoryText(50, GetTotalPhysicalMemory()));
}

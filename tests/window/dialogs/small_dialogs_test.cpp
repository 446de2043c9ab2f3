/*
 * Tests three small entry dialogs: the save size, a typed move and a problem's sort indications.
 * They share a pattern: OK reads the field, a bad entry brings a message and keeps the dialog
 * open, and a good one closes it with the value stored or handed out. Button 1 is OK and button 2
 * cancels.
 */
#include "window/dialogs/small_dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "window/window_fixture.h"

namespace {

template <class TDialog>
QLineEdit* Edit(TDialog& dialog, int id) {
  // The word template is needed because the type of dialog depends on the template parameter;
  // without it the < would be parsed as less-than.
  return dialog.template findChild<QLineEdit*>(QString::number(id));
}
void Click(QDialog& dialog, int id) { dialog.findChild<QPushButton*>(QString::number(id))->click(); }

}  // namespace

TEST(SmallDialogs, TheSaveSizeMustBeAPositiveNumber) {
  TFakePrompts prompts;
  for (const char* text : {"0", "-5", "lots"}) {
    SaveTmpRegDialog dialog;
    dialog.show();
    // A fresh dialog starts at 32 each time, so a refused entry does not carry over to the next
    // one.
    EXPECT_EQ(Edit(dialog, 1700)->text(), "32");
    Edit(dialog, 1700)->setText(text);
    Click(dialog, 1);
    EXPECT_TRUE(dialog.isVisible()) << text;
    EXPECT_EQ(prompts.m_vShown.back().m_sText, "Invalid value");
  }
  SaveTmpRegDialog dialog;
  dialog.show();
  Edit(dialog, 1700)->setText(" 2000 ");
  dialog.findChild<QCheckBox*>("1715")->setChecked(false);
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(g_nTmpRegSaveSizeMB.load(), 2000u);
  EXPECT_EQ(g_bTmpRegSaveCompress.load(), 0);
  // The settings are globals, so they are not left at 2000 and 0 for tests that run later in the
  // same process.
  g_nTmpRegSaveSizeMB = 256;
  g_bTmpRegSaveCompress = 1;
}

TEST(SmallDialogs, AnEnteredMoveIsReadForWhite) {
  TFakePrompts prompts;
  EnterMoveDialog dialog;
  dialog.show();
  Click(dialog, 1);
  ASSERT_EQ(prompts.m_vShown.size(), 1u);
  EXPECT_EQ(prompts.m_vShown[0].m_sText, "Empty string");
  EXPECT_TRUE(dialog.isVisible());
  Edit(dialog, 1009)->setText("e2-e4");
  Click(dialog, 1);
  ASSERT_TRUE(dialog.EnteredMove());
  // Squares count from a1 = 0: e2 is 1 * 8 + 4 = 12 and e4 is 3 * 8 + 4 = 28.
  EXPECT_EQ(dialog.EnteredMove()->m_From, 12);
  EXPECT_EQ(dialog.EnteredMove()->m_To, 28);

  EnterMoveDialog cancelled;
  cancelled.show();
  Click(cancelled, 2);
  EXPECT_FALSE(cancelled.EnteredMove());
}

TEST(SmallDialogs, ARefusedSortIndicationKeepsTheOldOnes) {
  TFakePrompts prompts;
  TProblem problem;
  problem.m_sortIndications.Parse("e2-e4");
  const std::string before = problem.m_sortIndications.ToText();
  SortIndicationsDialog dialog(problem);
  dialog.show();
  EXPECT_EQ(Edit(dialog, 1007)->text().toStdString(), before);
  // The first entry is good, but the second spoils the whole list: nothing of it is taken over and
  // the problem keeps its old text.
  Edit(dialog, 1007)->setText("e2-e4, zz");
  Click(dialog, 1);
  ASSERT_EQ(prompts.m_vShown.size(), 1u);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(problem.m_sortIndications.ToText(), before);
  Edit(dialog, 1007)->setText("d2-d4");
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_NE(problem.m_sortIndications.ToText(), before);
}

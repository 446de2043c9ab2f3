/*
 * Drives the search dialog through its real fields and buttons, found by numeric ids that serve as
 * object names. The tests run on a two-problem file and blank criteria. On OK the fields go into
 * the global g_SearchCriteria, and the ids found are read from g_SearchResult. Fake prompts record
 * the messages shown and supply answers set in advance.
 */
#include "window/dialogs/find_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "problems/files/problem_file.h"
#include "view/dialogs/search_result.h"
#include "window/window_fixture.h"

namespace {

constexpr const char* FILE_TEXT =
    "UTF-8\n\n"
    "1 #2\n{\n\tDescription: Loyd, Samuel 1889\n\tFEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n}\n\n"
    "2 #3\n{\n\tDescription: Brunner, Erich 1927\n\tFEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n";

QLineEdit* Edit(FindDialog& dialog, int id) { return dialog.findChild<QLineEdit*>(QString::number(id)); }
void Click(FindDialog& dialog, int id) { dialog.findChild<QPushButton*>(QString::number(id))->click(); }

class FindDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The open file and the criteria are globals that outlive a dialog, so they are reset both
    // before and after a test.
    ResetOpenFile();
    ReadProblemFileText(FILE_TEXT, g_ProblemFile.m_mapProblems);
    g_SearchCriteria = TSearchCriteria();
  }
  void TearDown() override {
    ResetOpenFile();
    g_SearchCriteria = TSearchCriteria();
  }
  TWindowTestFolder m_Folder{"find_dialog"};
  TFakePrompts m_Prompts;
};

}  // namespace

TEST_F(FindDialogTest, ARefusedCriterionKeepsTheDialogOpen) {
  FindDialog dialog;
  dialog.show();
  Edit(dialog, 825)->setText("not a position");
  Click(dialog, 1);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "Improper FEN code.");
  EXPECT_TRUE(dialog.isVisible());

  Edit(dialog, 825)->clear();
  Edit(dialog, 748)->setText("301");
  Click(dialog, 1);
  EXPECT_EQ(m_Prompts.m_vShown.back().m_sText, "Improper number of moves\n\nmax = 300");
  EXPECT_EQ(g_SearchCriteria.m_nMovesTo, 301);  // kept as typed
  EXPECT_TRUE(dialog.isVisible());

  // 300 is the largest move count accepted, so this OK gets past that check and stops at the 300
  // pieces instead.
  Edit(dialog, 748)->setText("300");
  Edit(dialog, 758)->setText("300");
  Click(dialog, 1);
  EXPECT_EQ(m_Prompts.m_vShown.back().m_sText, "Improper number of pieces on chessboard.");
}

TEST_F(FindDialogTest, OkSearchesAndResetEmptiesTheRanges) {
  FindDialog dialog;
  dialog.show();
  Edit(dialog, 710)->setText("loyd");
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(g_SearchResult.m_setIds, std::set<int32_t>{1});

  // A new dialog fills its fields from the globals, so 773 shows the 2 of {2, 5}. Reset empties
  // the fields but leaves the tags alone.
  g_SearchCriteria.m_setTags = {"theme"};
  g_SearchCriteria.m_aCounts[int(TMenCount::BlackPieces)] = {2, 5};
  FindDialog again;
  EXPECT_EQ(Edit(again, 710)->text(), "loyd");
  EXPECT_EQ(Edit(again, 773)->text(), "2");
  Click(again, 817);
  EXPECT_EQ(Edit(again, 710)->text(), "");
  EXPECT_EQ(Edit(again, 773)->text(), "");
  EXPECT_EQ(g_SearchCriteria.m_setTags, std::set<std::string>{"theme"});
}

TEST_F(FindDialogTest, AHeuristicsSearchIsAskedFirst) {
  FindDialog dialog;
  dialog.show();
  dialog.findChild<QComboBox*>("845")->setEditText("SH_SEASNAKE");
  // The answer is set before the click because the question is asked during it.
  m_Prompts.m_Answers = {TMessageAnswer::Cancel};
  Click(dialog, 1);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_Buttons, TMessageButtons::OkCancel);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(g_SearchCriteria.m_nHeuristic, SH_SEASNAKE);
}

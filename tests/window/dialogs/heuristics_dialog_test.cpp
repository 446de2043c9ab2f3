/*
 * Checks how the heuristics dialog turns a problem's stored settings into fields and back. The
 * fixture reads a mate problem and prepares its root board, and the dialog is built on that board,
 * reading from and writing to its search data and its problem. A test therefore sets values on the
 * board before it constructs a dialog, or clicks OK and then looks at the problem. Fake prompts
 * catch the messages of refused entries and the text of Show.
 */
#include "window/dialogs/heuristics_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "view/dialogs/heuristics_consistency.h"
#include "window/window_fixture.h"

namespace {

namespace C = HeuristicsControl;

class HeuristicsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: k7/1p6/2n5/b7/8/8/8/R6K\n}\n", m_Problems);
    m_pRoot = m_Problems.at(1)->PrepareForSolving(0);
    // A fatal failure in SetUp makes googletest skip the test body, so the tests can use m_pRoot
    // without a check of their own.
    ASSERT_NE(m_pRoot, nullptr);
  }
  template <class TWidget>
  static TWidget* Control(QDialog& dialog, int id) {
    // The object name is the decimal id. The result is null when no child has both that name and
    // the asked type, so Text and Checked need an id that exists with a fitting type.
    return dialog.findChild<TWidget*>(QString::number(id));
  }
  static QString Text(QDialog& dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }
  static bool Checked(QDialog& dialog, int id) { return Control<QAbstractButton>(dialog, id)->isChecked(); }

  TProblemCollection m_Problems;
  TChessboard* m_pRoot = nullptr;
};

TEST_F(HeuristicsDialogTest, ShowsTheStoredSettings) {
  TSearchData& data = *m_pRoot->m_pSearchData;
  TProblem& problem = *m_pRoot->m_pProblem;
  m_pRoot->m_SpecialHeuristics = SH_KEEPKINGNEARCORNER | SH_SINGLEQUEENMATE | SH_KEYLINE | SH_KEYWHITEFIGURE;
  // The stored number carries two controls: -2 shows as distance 2 with the corner squares box
  // clear, while 0 further down shows as 0 with the box ticked.
  data.m_chKingNearCorner = -2;
  // Squares count from a1 = 0 along the ranks, so b7 is 6 * 8 + 1 = 49 and c8 is 7 * 8 + 2 = 58.
  // NO_SQUARE ends the list.
  data.m_aSingleQueenMateSquares[0] = 49;  // b7
  data.m_aSingleQueenMateSquares[1] = 58;  // c8
  data.m_aSingleQueenMateSquares[2] = NO_SQUARE;
  problem.m_nKeyLineFile = 0;
  data.m_sqKeyWhiteFigure = NO_SQUARE;
  // The depth is stored in plies and shown in moves: 13 plies give (13 + 1) / 2 = 7. The -1 set
  // later stands for no depth and shows as an empty field.
  problem.m_shLookForQuickerMateDepth = 13;
  {
    HeuristicsDialog dialog(*m_pRoot);
    EXPECT_EQ(Text(dialog, C::CornerDistance), "2");
    EXPECT_FALSE(Checked(dialog, C::CornerSquares));
    EXPECT_EQ(Control<QLabel>(dialog, C::SingleQueenSquares)->text(), "b7, c8");
    EXPECT_EQ(Text(dialog, C::KeyLineFile), "A");
    EXPECT_EQ(Text(dialog, C::KeyFigureSquare), "");
    EXPECT_EQ(Text(dialog, C::QuickerMate), "7");
  }
  data.m_chKingNearCorner = 0;
  problem.m_shLookForQuickerMateDepth = -1;
  // The first dialog is gone by now; a new one is built so that it reads the changed values.
  HeuristicsDialog dialog(*m_pRoot);
  EXPECT_EQ(Text(dialog, C::CornerDistance), "0");
  EXPECT_TRUE(Checked(dialog, C::CornerSquares));
  EXPECT_EQ(Text(dialog, C::QuickerMate), "");
}

TEST_F(HeuristicsDialogTest, EveryHelpTextBelongsToAControl) {
  HeuristicsDialog dialog(*m_pRoot);
  for (const TControlHelp& help : HeuristicsDialogHelp())
    for (int id : help.m_vIds) {
      QWidget* control = Control<QWidget>(dialog, id);
      // Fatal, because the next check dereferences the control; the id is printed to tell which
      // help entry has no control.
      ASSERT_NE(control, nullptr) << id;
      EXPECT_EQ(control->toolTipDuration(), 32000) << id;
    }
}

TEST_F(HeuristicsDialogTest, AFailedOkKeepsTheDialogOpenAndTheProblemMarked) {
  TFakePrompts prompts;
  m_pRoot->m_pProblem->m_bHeuristicsDialogOpen = 1;  // as the prompt sets it
  HeuristicsDialog dialog(*m_pRoot);
  dialog.show();
  Control<QLineEdit>(dialog, C::QuickerMate)->setText("17");
  Control<QPushButton>(dialog, C::Ok)->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(prompts.m_vShown.empty());
  EXPECT_EQ(prompts.m_vShown.back().m_sText, "Value of depth for quicker mate is out of range.");
  // A refused OK must not clear the mark, since the dialog is still open on this problem.
  EXPECT_EQ(m_pRoot->m_pProblem->m_bHeuristicsDialogOpen.load(), 1);
  Control<QLineEdit>(dialog, C::QuickerMate)->setText("7");
  Control<QPushButton>(dialog, C::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The way back from moves to plies: 7 moves are stored as 2 * 7 - 1 = 13.
  EXPECT_EQ(m_pRoot->m_pProblem->m_shLookForQuickerMateDepth, 13);
}

// OK with zugzwang moves searches their positions before the check, which
// then takes the field, shown as it reads it, as no change; a move that
// cannot be played keeps the dialog open with nothing kept.
TEST_F(HeuristicsDialogTest, OkSearchesTheZugzwangPositionsFirst) {
  TFakePrompts prompts;
  TProblemCollection problems;
  ReadProblemFileText("UTF-8\n\n1 #3\n{\n\tFEN: 7k/p5pp/8/8/8/8/8/R5K1\n}\n", problems);
  TChessboard* root = problems.at(1)->PrepareForSolving(0);
  ASSERT_NE(root, nullptr);
  const TProblem& problem = *root->m_pProblem;
  {
    HeuristicsDialog dialog(*root);
    dialog.show();
    Control<QAbstractButton>(dialog, C::Zugzwang)->setChecked(true);
    Control<QLineEdit>(dialog, C::ZugzwangMoves)->setText("Ra1-a9");
    Control<QPushButton>(dialog, C::Ok)->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_FALSE(prompts.m_vShown.empty());
    EXPECT_EQ(prompts.m_vShown.back().m_sText, "Invalid move for SH_ZUGZWANG");
    // Both a map that was never created and an empty one count as nothing kept.
    EXPECT_TRUE(!problem.m_pZugzwangMap || problem.m_pZugzwangMap->empty());

    Control<QLineEdit>(dialog, C::ZugzwangMoves)->setText(" Ra1-b1 ");
    // The earlier refusal is cleared away, so that an empty list afterwards proves the second OK
    // showed no message.
    prompts.m_vShown.clear();
    Control<QPushButton>(dialog, C::Ok)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.m_vShown.empty());
    ASSERT_NE(problem.m_pZugzwangMap, nullptr);
    EXPECT_EQ(problem.m_pZugzwangMap->size(), 1u);
    // After OK the field holds the move as the program writes it, not the typed text with its
    // spaces.
    EXPECT_EQ(Text(dialog, C::ZugzwangMoves).toStdString(), ZugzwangMovesText(*root));
  }
}

TEST_F(HeuristicsDialogTest, ShowListsThePassesFromLetterB) {
  TFakePrompts prompts;
  HeuristicsDialog dialog(*m_pRoot);
  dialog.show();
  // These boxes and the two numbers below are switched off so that Show finds nothing selected;
  // KeepOnEdge alone is then turned on to get a list of passes.
  for (int id : {C::DontLetKingMove, C::KingNearCorner, C::CornerSquares, C::RelaxHeuristics, C::SweepingRook})
    Control<QAbstractButton>(dialog, id)->setChecked(false);
  Control<QLineEdit>(dialog, C::RelaxOnCaptures)->setText("0");
  Control<QLineEdit>(dialog, C::DeferMoves)->setText("0");
  Control<QPushButton>(dialog, C::Show)->click();
  ASSERT_FALSE(prompts.m_vShown.empty());
  EXPECT_EQ(prompts.m_vShown.back().m_sText, "No heuristics selected.");
  Control<QAbstractButton>(dialog, C::KeepOnEdge)->setChecked(true);
  Control<QPushButton>(dialog, C::Show)->click();
  const std::string passes = prompts.m_vShown.back().m_sText;
  EXPECT_EQ(passes.rfind("Pass 1: ", 0), 0u) << passes;
  // The first pass has no blank line before it, so this search can find only a later one. If there
  // is one, its nine characters, two line breaks and seven letters, must read "Pass 1b".
  const size_t relaxed = passes.find("\n\nPass 1");
  if (relaxed != std::string::npos) {
    EXPECT_EQ(passes.substr(relaxed, 9), "\n\nPass 1b") << passes;
  }
}

}  // namespace

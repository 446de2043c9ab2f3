// The in-place editors and boxes of the main window on the offscreen
// window: the comment editor, the tag and variant-name boxes, the branch
// menu of the move list and the remaining-moves check box.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <fstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/shown_state.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"
#include "window/window_fixture.h"

namespace {

// White's rook walks up the a-file while Black's king walks to the b-file
// and back; "Short" leaves the main variant at Black's first move.
const std::string ROOK_WALK =
    "UTF-8\n1 #5\n//#TAGS\n//#miniature\n//!VARIANTS\n"
    "//!{Main variant} Ra1-a2 Ke8-d8 Ra2-a3 Kd8-c8 Ra3-a4 Kc8-b8 Ra4-a5 Kb8-c8\n"
    "//!{Short} Ra1-a2 Ke8-f8\n//!ENDVARIANTS\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n"
    "2 #2\n//#TAGS\n//#twin\n{\n    FEN: 7k/8/8/8/8/8/8/QK6\n}\n";

class EditorsTest : public StartedWindowTest {
 protected:
  EditorsTest() : StartedWindowTest("editors") {
    g_dqUndoHistory.clear();
    g_dqRedoHistory.clear();
    g_mapRedoMoves.clear();
  }
  void SetUp() override {
    std::ofstream(m_Folder.Path() / "problems.cp") << ROOK_WALK;
    Open("problems.cp");
    // The main variant shown at start-up left the play mode on.
    ASSERT_TRUE(g_bPlayMode);
  }
  ~EditorsTest() override { g_nLanguageId = 1; }
  TProblem& Current() { return *CurrentProblem(); }
  TChessboard& Shown() { return *g_pCurrentChessboard.load(); }
  std::string& MainComment(size_t move) { return Current().m_mapVariants.at("Main variant").m_vMoves[move].m_wsComment; }
  void PlayMainVariant(size_t plies) {
    ASSERT_TRUE(ReplayMainVariant(Current(), {}));
    for (size_t back = 8 - plies; back > 0; --back) StepBackDisplayedPosition(false, true);
    g_mapRedoMoves.clear();
    m_pWindow->Board().repaint();
  }
  void Type(QWidget* editor, const QString& text, Qt::Key end) {
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    QCoreApplication::processEvents();
  }
  void LeftClick(int x, int y) {
    QTest::mousePress(&m_pWindow->Board(), Qt::LeftButton, {}, QPoint(x, y));
    QTest::mouseRelease(&m_pWindow->Board(), Qt::LeftButton, {}, QPoint(x, y));
  }
  void RightPress(int x, int y) { QTest::mousePress(&m_pWindow->Board(), Qt::RightButton, {}, QPoint(x, y)); }
  void EnterIn(QComboBox* box, const QString& text) { Type(box->lineEdit(), text, Qt::Key_Return); }
};

// The comment of the last move made: Escape takes the text back, Enter
// stores it without "]" (saying so in Polish in every language) and records
// one undo step; an unchanged comment records nothing.
TEST_F(EditorsTest, TheCommentEditorCommitsThroughTheUndoHistory) {
  m_pWindow->OnCommand(Cmd::AddComment);
  EXPECT_EQ(m_pWindow->CommentEditor(), nullptr);  // nothing to comment at the start position
  PlayMainVariant(3);
  m_pWindow->OnCommand(Cmd::AddComment);
  QLineEdit* editor = m_pWindow->CommentEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->geometry(), QRect(50, 470, 570, 23));
  QTest::keyClicks(editor, "typed over");
  EXPECT_EQ(MainComment(2), "typed over");
  QTest::keyClick(editor, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(m_pWindow->CommentEditor(), nullptr);
  EXPECT_EQ(MainComment(2), "");
  EXPECT_TRUE(g_dqUndoHistory.empty());

  g_dqRedoHistory.push_back(TakeUndoSnapshot(*Current().GetStartChessboard()));
  m_pWindow->OnCommand(Cmd::AddComment);
  Type(m_pWindow->CommentEditor(), "the] key", Qt::Key_Return);
  EXPECT_EQ(MainComment(2), "the key");
  EXPECT_EQ(g_dqUndoHistory.size(), 1u);
  EXPECT_TRUE(g_dqRedoHistory.empty());
  ASSERT_FALSE(m_Prompts.m_vShown.empty());
  EXPECT_EQ(m_Prompts.m_vShown.back().m_sCaption, "Information");
  EXPECT_EQ(m_Prompts.m_vShown.back().m_sText, "Komentarze nie mogą zawierać znaku ']'");
  // The listed move shows its comment as its tooltip.
  m_pWindow->Board().repaint();
  ASSERT_TRUE(m_pWindow->ShowToolTip(QPoint(480, 165), m_pWindow->Board().mapToGlobal(QPoint(480, 165))));
  EXPECT_EQ(QToolTip::text(), "the key");

  m_pWindow->OnCommand(Cmd::AddComment);
  Type(m_pWindow->CommentEditor(), "", Qt::Key_Return);
  EXPECT_EQ(g_dqUndoHistory.size(), 1u);
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(MainComment(2), "");
}

// A right press on a listed move opens the comment menu of its variant
// move, whose item edits that move's comment; a move of no variant only
// says so.
TEST_F(EditorsTest, TheMoveListsCommentMenuEditsTheMoveUnderTheCursor) {
  PlayMainVariant(4);
  RightPress(480, 140);  // White's first move
  QMenu* menu = m_pWindow->Menu(TMenu::CommentContext);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  ASSERT_TRUE(m_pWindow->CommentMenuMove());
  EXPECT_EQ(*m_pWindow->CommentMenuMove(), (TVariantMoveRef{"Main variant", 0}));
  m_pWindow->OnCommand(Cmd::EditComment);
  Type(m_pWindow->CommentEditor(), "first", Qt::Key_Return);
  EXPECT_EQ(MainComment(0), "first");

  // Black's king goes back to e8 instead, which no variant plays.
  StepBackDisplayedPosition(false, true);
  g_mapRedoMoves.clear();
  const QPoint from = At(MakeSquare(3, 7)), to = At(MakeSquare(4, 7));
  QTest::mousePress(&m_pWindow->Board(), Qt::LeftButton, {}, from);
  OnMouseMove(to.x(), to.y());
  QTest::mouseRelease(&m_pWindow->Board(), Qt::LeftButton, {}, to);
  ASSERT_EQ(Shown().m_LastMove.m_To, MakeSquare(4, 7));
  m_pWindow->Board().repaint();
  RightPress(560, 165);  // Black's second move
  EXPECT_TRUE(Shows("You can add comments only to moves that belong to a variant"));
  m_Prompts.m_vShown.clear();
  m_pWindow->OnCommand(Cmd::AddComment);
  EXPECT_TRUE(Shows("You can add comments only to moves that belong to a variant"));
  EXPECT_EQ(m_pWindow->CommentEditor(), nullptr);
}

// The tag box lists the file's tags the problem lacks, or the problem's
// own; Enter adds or removes the tag typed after the question, Escape
// closes the box; with no tag to remove it says so and opens nothing.
TEST_F(EditorsTest, TheTagBoxAddsAndRemovesTheTagEntered) {
  m_pWindow->OnCommand(Cmd::AddTag);
  QComboBox* box = m_pWindow->TagBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->geometry(), QRect(430, 130, 193, 20));
  ASSERT_EQ(box->count(), 1);
  EXPECT_EQ(box->itemText(0), "twin");
  EXPECT_EQ(box->currentText(), "Select or enter tag/label");
  EXPECT_TRUE(box->lineEdit()->hasSelectedText());
  box->lineEdit()->clear();
  m_Prompts.m_Answers = {TMessageAnswer::Ok};
  EnterIn(box, "study");
  EXPECT_TRUE(Shows("create a new tag:\nstudy"));
  EXPECT_EQ(Current().m_setTags, (std::set<std::string>{"miniature", "study"}));
  EXPECT_EQ(m_pWindow->TagBox(), nullptr);

  m_pWindow->OnCommand(Cmd::RemoveTag);
  box = m_pWindow->TagBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 2);
  box->lineEdit()->clear();
  m_Prompts.m_Answers = {TMessageAnswer::Ok};
  EnterIn(box, "miniature");
  EXPECT_EQ(Current().m_setTags, std::set<std::string>{"study"});
  EXPECT_EQ(g_dqUndoHistory.size(), 2u);

  // The keyboard's shortcuts rest while the box is open.
  m_pWindow->OnCommand(Cmd::RemoveTag);
  EXPECT_TRUE(m_pWindow->Action(Cmd::AddTag)->shortcuts().isEmpty());
  QTest::keyClick(m_pWindow->TagBox()->lineEdit(), Qt::Key_Escape);
  EXPECT_EQ(m_pWindow->TagBox(), nullptr);
  EXPECT_FALSE(m_pWindow->Action(Cmd::AddTag)->shortcuts().isEmpty());
  m_Prompts.m_Answers = {TMessageAnswer::Ok};
  m_pWindow->OnCommand(Cmd::RemoveTag);
  m_pWindow->TagBox()->setCurrentIndex(0);  // chosen from the list
  EnterIn(m_pWindow->TagBox(), "");
  EXPECT_TRUE(Current().m_setTags.empty());
  m_pWindow->OnCommand(Cmd::RemoveTag);
  EXPECT_EQ(m_pWindow->TagBox(), nullptr);
  EXPECT_TRUE(Shows("No tags are assigned to this problem"));
}

// The variant-name box by its mode: saving lists the main variant first and
// takes the name without braces; renaming starts from the name of the
// variant the moves made follow; removing asks first.
TEST_F(EditorsTest, TheVariantNameBoxActsOnTheNameByItsMode) {
  PlayMainVariant(2);
  m_pWindow->OnCommand(Cmd::SaveVariantAs);
  QComboBox* box = m_pWindow->VariantNameBox();
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(0), "Main variant");
  EXPECT_EQ(box->itemText(1), "Short");
  EXPECT_EQ(box->currentText(), "Select/enter name");
  box->lineEdit()->clear();
  EnterIn(box, " {Two} ");
  ASSERT_TRUE(Current().m_mapVariants.contains("Two"));
  EXPECT_EQ(Current().m_mapVariants.at("Two").m_vMoves.size(), 2u);
  EXPECT_EQ(m_pWindow->VariantNameBox(), nullptr);

  m_pWindow->OnCommand(Cmd::RenameVariant);
  box = m_pWindow->VariantNameBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "Main variant");
  box->lineEdit()->clear();
  EnterIn(box, "Short");
  EXPECT_TRUE(Shows("Cannot rename variant \"Main variant\" to \"Short\""));
  EXPECT_EQ(m_pWindow->VariantNameBox(), nullptr);

  m_pWindow->OnCommand(Cmd::RemoveVariant);
  m_pWindow->VariantNameBox()->lineEdit()->clear();
  m_Prompts.m_Answers = {TMessageAnswer::Yes};
  EnterIn(m_pWindow->VariantNameBox(), "Two");
  EXPECT_FALSE(Current().m_mapVariants.contains("Two"));

  m_pWindow->OnCommand(Cmd::ShowVariant);
  m_pWindow->VariantNameBox()->lineEdit()->clear();
  EnterIn(m_pWindow->VariantNameBox(), "Short");
  EXPECT_EQ(g_pCurrentChessboard.load(), Current().GetStartChessboard());
  EXPECT_EQ(g_mapRedoMoves[Current().GetId()].size(), 2u);
}

// The marker where "Short" leaves the main variant opens the branch menu;
// an item with a move label stops the board right after that move: Black's
// move 3 of a problem of 9 plies leaves 3.
TEST_F(EditorsTest, TheBranchMenuShowsTheVariantUpToItsMove) {
  PlayMainVariant(8);
  ASSERT_EQ(m_pWindow->Board().BranchMarkerCount(), 1);
  RightPress(547, 142);  // left of Black's first move
  const std::vector<TBranchMenuItem>& items = m_pWindow->BranchMenuItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].m_sText, "Variant Short (1...Ke8-f8 etc.)");
  EXPECT_EQ(items[2].m_sLabel, "1...Ke8-f8");
  m_pWindow->OnCommand(Cmd::BranchFirst + 2);
  EXPECT_EQ(Shown().m_nMoves, 7);
  EXPECT_EQ(Shown().m_LastMove.m_To, MakeSquare(5, 7));

  const TVariant& main = Current().m_mapVariants.at("Main variant");
  m_pWindow->PopupBranchMenu(BuildBranchMenu({&main}, 5, 5), QPoint(500, 200));
  ASSERT_EQ(m_pWindow->BranchMenuItems()[2].m_sLabel, "3...Kc8-b8");
  m_pWindow->OnCommand(Cmd::BranchFirst);  // the whole variant
  EXPECT_EQ(Shown().m_nMoves, 1);
  m_pWindow->OnCommand(Cmd::BranchFirst + 2);
  EXPECT_EQ(Shown().m_nMoves, 3);
  EXPECT_EQ(Shown().m_LastMove.m_To, MakeSquare(1, 7));
  m_pWindow->OnCommand(Cmd::BranchFirst + 1);  // the separator
  EXPECT_EQ(Shown().m_nMoves, 3);
}

// A left click on a listed move steps the board to right after it; on a
// branch marker it shows the variant that branches there.
TEST_F(EditorsTest, ALeftClickOnTheMoveListStepsOrShowsTheBranch) {
  PlayMainVariant(8);
  LeftClick(480, 165);  // White's second move
  EXPECT_EQ(Shown().m_nMoves, 6);
  m_pWindow->Board().repaint();
  LeftClick(480, 215);  // White's fourth move, ahead of the shown position
  EXPECT_EQ(Shown().m_nMoves, 2);
  m_pWindow->Board().repaint();
  LeftClick(547, 142);
  EXPECT_EQ(Shown().m_nMoves, 7);
  EXPECT_EQ(Shown().m_LastMove.m_To, MakeSquare(5, 7));
  m_pWindow->Board().repaint();
  LeftClick(547, 142);  // the main variant now branches off "Short" there
  EXPECT_EQ(Shown().m_nMoves, 1);
}

// The check box shows while the engine works and numbers the current line
// by the moves left.
TEST_F(EditorsTest, TheRemainingMovesBoxShowsWhileTheEngineWorks) {
  QCheckBox* box = m_pWindow->RemainingMovesBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->geometry(), QRect(610, 494, 9, 10));
  EXPECT_FALSE(box->isVisible());
  g_bRegressionTestsPending = 1;
  m_pWindow->RefreshMenuAndToolbarState();
  EXPECT_TRUE(box->isVisible());
  box->click();
  EXPECT_TRUE(ShownState().m_bShowRemainingMoves);
  box->click();
  EXPECT_FALSE(ShownState().m_bShowRemainingMoves);
  g_bRegressionTestsPending = 0;
  m_pWindow->RefreshMenuAndToolbarState();
  EXPECT_FALSE(box->isVisible());
}

}  // namespace

/*
 * Drives the main window through its commands, mouse and keys over a problem file written to the
 * test's folder, then checks the global state, the message boxes shown and the files left on disk.
 * A test opens its text with the fixture's Open, queues the answers to coming boxes in m_Prompts,
 * sends commands or mouse events, and reads the result from Current(), Shown() and the histories.
 * These histories, the language and the flipped board are process-wide, so the fixture clears them
 * around a test. A modal dialog holds the command that opens it, so whatever answers the dialog is
 * scheduled before the command is sent. A few plain tests call helper routines without a window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <fstream>
#include <sstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "support/scoped_setting.h"
#include "view/dialogs/search_result.h"
#include "view/progress_panel.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/commands/command_plugins.h"
#include "window/commands/edit_commands.h"
#include "window/commands/exchange_commands.h"
#include "window/commands/file_commands.h"
#include "window/commands/navigation.h"
#include "window/dialogs/about_window.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/options_dialog.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"
#include "window/window_fixture.h"

namespace {

// Closes the next modal dialog once it shows; true when it was a T.
template <class T>
std::shared_ptr<bool> CloseNextDialogAs() {
  // The flag is shared between the caller and the timer's lambda, because the lambda runs after
  // this function has returned and a local variable would be gone by then.
  auto bSeen = std::make_shared<bool>(false);
  // A zero timer fires as soon as an event loop runs, which here is the dialog's own loop. This
  // function must therefore be called before the click or command that opens the dialog.
  QTimer::singleShot(0, [bSeen] {
    // Null when no modal dialog is open; both casts below then give null too, so the flag stays
    // false and nothing is closed.
    QWidget* modal = QApplication::activeModalWidget();
    *bSeen = qobject_cast<T*>(modal) != nullptr;
    // A dialog of another type is rejected as well: the test then fails on the flag instead of
    // hanging in that dialog's loop.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  // Meaningful only after the call that opened the dialog has returned; read earlier it is still
  // false.
  return bSeen;
}

// Reads in binary mode, so line ends and a byte order mark come through unchanged for exact
// comparisons. A file that cannot be opened gives an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Builds one entry of a problem file: id 1, "#3" and "rook" give a line "1 #3" and a braced block
// with Description and FEN, each indented by four spaces. The UTF-8 heading is left to the caller,
// since it stands once per file, and the closing line break lets entries be joined directly.
std::string Problem(int id, const std::string& stipulation, const std::string& fen, const std::string& description) {
  return std::to_string(id) + " " + stipulation + "\n{\n    Description: " + description + "\n    FEN: " + fen + "\n}\n";
}

// Problem 1 is shown after opening. The two differ in position, stipulation and description, so a
// test can tell by any of these which one it has reached. Some tests append a third entry to this
// text.
const std::string TWO_PROBLEMS = "UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook") +
                                 Problem(2, "#2", "7k/8/8/8/8/8/8/QK6", "queen");

// Opens the window on a problem file holding just the text a test needs. The helpers read the
// global pointers anew at each call, so they follow navigation and moves; a reference kept from an
// earlier call does not.
class CommandTest : public StartedWindowTest {
 protected:
  // The undo, redo and move-replay stores outlive the window. Tests compare their exact sizes, so
  // entries left by an earlier test in the same process would break them.
  CommandTest() : StartedWindowTest("commands") {
    g_dqUndoHistory.clear();
    g_dqRedoHistory.clear();
    g_mapRedoMoves.clear();
  }
  // Puts back what tests switch directly. Being in the destructor, it also runs when a failed
  // ASSERT has left the test body early. Language 1 is English, which many expected texts rely on.
  ~CommandTest() override {
    g_nLanguageId = 1;
    ShownState().m_bBoardFlipped = false;
    ClearVisitHistory();
  }
  // Writes the files and starts the window on them. The settings are lines of options.ini, each
  // with its own line break, and are loaded before the window is made, so that its first menus and
  // status line are already in the chosen language. With empty settings no options file is written
  // here and LoadOptions is not called.
  void Open(const std::string& text, const std::string& settings = "") {
    if (!settings.empty()) {
      std::ofstream(m_Folder.Path() / "options.ini") << "[chess]\nLichessLevels=-1\n" << settings;
      LoadOptions();
    }
    // The temporary stream is closed at the end of this statement, so the text is fully on disk
    // before the next line opens the file.
    std::ofstream(m_Folder.Path() / "problems.cp") << text;
    // The base's name is needed: this class's Open hides it and would accept the same argument, so
    // an unqualified call would recurse without end.
    StartedWindowTest::Open("problems.cp");
  }
  BoardView& Board() { return m_pWindow->Board(); }
  // The position on the board, which is the problem's start position or one reached by moves.
  // Tests compare its address with GetStartChessboard() to tell the two apart.
  TChessboard& Shown() { return *g_pCurrentChessboard.load(); }
  TProblem& Current() { return *CurrentProblem(); }
  // The coordinates are pixels of the board view. Press and release fall on the same point, so no
  // drag comes between them.
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(&Board(), button, {}, QPoint(x, y));
    QTest::mouseRelease(&Board(), button, {}, QPoint(x, y));
  }
  // Picks up at the first point and drops at the second. The hover is reported by calling
  // OnMouseMove directly between press and release, so the program learns the target before the
  // button goes up.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&Board(), Qt::LeftButton, {}, from);
    OnMouseMove(to.x(), to.y());
    QTest::mouseRelease(&Board(), Qt::LeftButton, {}, to);
  }

  // Answers for the file dialog: an empty m_sAnswer plays a cancelled dialog, a path plays the
  // file chosen.
  TFakeFileChooser m_Chooser;
};

// MakeSquare takes the file and the rank, both counted from 0, so e7 is (4, 6) and h1 is (7, 0).
constexpr int E7 = MakeSquare(4, 6), E8 = MakeSquare(4, 7), D8 = MakeSquare(3, 7), H1 = MakeSquare(7, 0);

// A stipulation is kept in plies: "#3" is 2 * 3 - 1 = 5, and one move more adds 2. The tenfold
// steps stop at the bounds, 1 ply below and 599 plies (a mate in 300) above, instead of being
// refused.
TEST_F(CommandTest, TheStipulationChangesOnlyInTheSettingModeWithinItsBounds) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  ASSERT_FALSE(g_bPlayMode);
  m_pWindow->OnCommand(Cmd::StipulationDown10);
  EXPECT_EQ(Current().m_nPlies, 1);
  EXPECT_EQ(Shown().m_nMoves, 1);
  // Set directly, so it leaves no undo entry. The two entries counted below come from the two
  // commands.
  Current().m_nPlies = 595;
  m_pWindow->OnCommand(Cmd::StipulationUp10);
  EXPECT_EQ(Current().m_nPlies, 599);
  EXPECT_EQ(g_dqUndoHistory.size(), 2u);
  // The mode flag alone is switched here; the command must then leave the 599 plies as they are
  // and answer with a message.
  g_bPlayMode = true;
  m_pWindow->OnCommand(Cmd::StipulationUp);
  EXPECT_EQ(Current().m_nPlies, 599);
  EXPECT_TRUE(Shows("Tool to change stipulation"));
}

// The ply count depends on the type: 5 plies as a directmate become 7 as a selfmate, and going
// back must take the two off again. A count merely kept, or only ever raised, would drift as the
// user tries the types.
TEST_F(CommandTest, TheProblemTypeKeepsWhitesMoves) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::Selfmate);
  EXPECT_EQ(Current().m_nType, PROBLEM_SELFMATE);
  EXPECT_EQ(Current().m_nPlies, 7);
  m_pWindow->OnCommand(Cmd::Directmate);
  EXPECT_EQ(Current().m_nPlies, 5);
  EXPECT_TRUE(m_pWindow->Action(Cmd::Directmate)->isChecked());
}

// The problem's type and its sort indications are edits as the others are:
// Undo takes one back and Redo makes it again; a choice that changes nothing
// (the type the problem has, the dialog cancelled) leaves nothing to undo.
TEST_F(CommandTest, TheProblemTypeAndTheSortIndicationsAreUndoneAndRedone) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  // Both edited properties in one string, so one comparison notices a change of either.
  const auto state = [this] { return Current().GetStipulationText() + " " + Current().m_sortIndications.ToText(); };
  // The sort-indications dialog answered with the text, or cancelled.
  const auto answerDialog = [](const char* text) {
    // Queued before the command is sent, because OnCommand does not return until the dialog is
    // closed.
    QTimer::singleShot(0, [text] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      // The dialog's widgets are found by object names that are numbers: "1007" is the text field,
      // "1" accepts and "2" cancels.
      if (text) dialog->findChild<QLineEdit*>("1007")->setText(text);
      dialog->findChild<QPushButton*>(text ? "1" : "2")->click();
    });
  };
  const struct {
    const char* m_szName;
    uint16_t m_nCommand;
    const char* m_szDialogText;  // null: the dialog is cancelled
    bool m_bChanges;
  } cases[] = {{"selfmate", Cmd::Selfmate, nullptr, true},
               {"the type the problem has", Cmd::Directmate, nullptr, false},
               {"sort indications", Cmd::SortIndications, "Ra1-a7", true},
               {"the dialog cancelled", Cmd::SortIndications, nullptr, false}};
  // Taken once for all cases: a case that changes something ends with Undo, and the others change
  // nothing, so each case starts from this state.
  const std::string before = state();
  for (const auto& edit : cases) {
    SCOPED_TRACE(edit.m_szName);
    if (edit.m_nCommand == Cmd::SortIndications) answerDialog(edit.m_szDialogText);
    m_pWindow->OnCommand(edit.m_nCommand);
    const std::string after = state();
    EXPECT_EQ(after != before, edit.m_bChanges) << after;
    // Tells the outcome of this case alone only because no undo entry remains from the case
    // before.
    EXPECT_EQ(m_pWindow->Action(Cmd::Undo)->isEnabled(), edit.m_bChanges);
    if (!edit.m_bChanges) continue;
    m_pWindow->OnCommand(Cmd::Undo);
    EXPECT_EQ(state(), before);
    m_pWindow->OnCommand(Cmd::Redo);
    EXPECT_EQ(state(), after);
    // Clears the way for the next case, and shows that an edit made again by Redo can be taken
    // back once more.
    m_pWindow->OnCommand(Cmd::Undo);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(m_pWindow->Action(Cmd::Undo)->isEnabled());
  }
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
}

// An edit made in the setting mode is undone there: Undo and Redo keep the
// mode on, also when they bring back the main variant the edit dropped, and
// the stipulation arrows then work as the mode they show says.
TEST_F(CommandTest, UndoAndRedoInTheSettingModeStayInIt) {
  // The main variant starts with Ra1-a2, so it depends on the rook standing on a1. "#5" is 9
  // plies.
  Open("UTF-8\n1 #5\n//!VARIANTS\n//!{Main variant} Ra1-a2 Ke8-d8 Ra2-a3 Kd8-c8\n//!ENDVARIANTS\n"
       "{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n");
  // Makes sure of the setting mode whichever mode the file opened in.
  if (g_bPlayMode) m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  ASSERT_TRUE(IsPositionSettingMode());
  // In the setting mode this drag moves the rook in the start position and plays no move. With the
  // rook on a2 the variant's Ra1-a2 cannot be played, so the variant is dropped.
  Drag(At(MakeSquare(0, 0)), At(MakeSquare(0, 1)));
  ASSERT_TRUE(Current().m_mapVariants.empty()) << "the variant's first move no longer fits";
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_TRUE(IsPositionSettingMode());
  EXPECT_EQ(Current().m_mapVariants.size(), 1u);
  // The map is keyed by problem id; looking up an id that has no entry creates an empty list, so
  // this also holds when nothing was ever stored.
  EXPECT_TRUE(g_mapRedoMoves[1].empty()) << "the setting mode keeps no moves to replay";
  m_pWindow->OnCommand(Cmd::Redo);
  EXPECT_TRUE(IsPositionSettingMode());
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_TRUE(IsPositionSettingMode());
  // Renders the board first, so that the arrows' area is read after a paint in the present mode.
  Board().grab();
  Click(Board().StipulationArrowsArea().left + 5, 5);  // the upper half: a move more
  // One move more is two plies: 9 becomes 11.
  EXPECT_EQ(Current().m_nPlies, 11);
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
}

// A paste in the setting mode: a position pasted stays there to be set up
// further, also over a position that is not legal yet, and the stipulation
// arrows work on it; moves are played and leave the mode. With
// PasteLeavesSettingMode=1 every paste leaves the mode first.
TEST_F(CommandTest, APastedPositionStaysInTheSettingMode) {
  const struct {
    const char* m_szName;
    bool m_bKingTakenOff;  // the black king dragged off before the paste
    const char* m_szPasted;
    uint8_t m_nLeavesSetting;
    bool m_bStays;
  } cases[] = {{"a FEN", false, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", 0, true},
               {"a FEN over a position not legal yet", true, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", 0, true},
               {"moves", false, "Ra1-a2", 0, false},
               {"a FEN, the mode left first", false, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", 1, false}};
  for (const auto& paste : cases) {
    SCOPED_TRACE(paste.m_szName);
    // Holds for one round of the loop; the setting gets its earlier value back when the round
    // ends.
    TScopedSetting leaves(g_bPasteLeavesSettingMode, paste.m_nLeavesSetting);
    Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
    ASSERT_TRUE(IsPositionSettingMode());
    // A drop at (500, 300) is off the board, which takes the king away and leaves a position
    // without a black king.
    if (paste.m_bKingTakenOff) Drag(At(MakeSquare(4, 7)), QPoint(500, 300));
    QGuiApplication::clipboard()->setText(paste.m_szPasted);
    m_pWindow->OnCommand(Cmd::Paste);
    EXPECT_EQ(IsPositionSettingMode(), paste.m_bStays);
    // The message text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(m_Prompts.m_vShown.empty()) << m_Prompts.m_vShown.front().m_sText;
    // Pasted moves leave the start position alone, so its rook is still on a1; a pasted FEN
    // replaces it and brings a queen there. The check below therefore reads the start position,
    // not the one shown.
    const TFigureCode onA1 = paste.m_szPasted[0] == 'R' ? WHITE_ROOK : WHITE_QUEEN;
    EXPECT_EQ(Current().GetStartChessboard()->m_Board[MakeSquare(0, 0)], onA1);
    if (paste.m_bStays) {
      Board().grab();
      Click(Board().StipulationArrowsArea().left + 5, 5);
      // From the 5 plies of "#3" to 7, after a pasted FEN as well.
      EXPECT_EQ(Current().m_nPlies, 7);
      EXPECT_TRUE(m_Prompts.m_vShown.empty());
    }
    // Each round opens its own window. The old window goes before the loader, and the open file is
    // reset last, so the next Open starts afresh.
    m_pWindow.reset();
    m_pLoader.reset();
    ResetOpenFile();
  }
}

// The status line shown when the user picks another language reads in that
// one from then on.
TEST_F(CommandTest, TheStatusLineFollowsTheLanguageChosen) {
  // The status line holds a message with a number in it. After each change of language the same
  // message must appear again, with the 2 still in place.
  Open(TWO_PROBLEMS, "LanguageId=1\n");
  ASSERT_EQ(GetStatusPanel().m_sText, "Number of chess problems in this file: 2");
  m_pWindow->OnCommand(Cmd::Polish);
  EXPECT_EQ(GetStatusPanel().m_sText, "Ilość problemów szachowych w pliku: 2");
  m_pWindow->OnCommand(Cmd::Ukrainian);
  EXPECT_EQ(GetStatusPanel().m_sText, "Кількість шахових задач у файлі: 2");
}

// Makes two edits of different kinds, one to the stipulation and one to the position, so that each
// Undo can be seen to take back exactly one of them.
TEST_F(CommandTest, UndoAndRedoStepThroughTransforms) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::StipulationUp);
  // The whole position moves one file to the right, so the rook goes from a1 to b1.
  m_pWindow->OnCommand(Cmd::ShiftRight);
  EXPECT_EQ(Shown().m_Board[MakeSquare(1, 0)], WHITE_ROOK);
  EXPECT_TRUE(m_pWindow->Action(Cmd::Undo)->isEnabled());
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 0)], WHITE_ROOK);
  // Only the shift is undone so far; the longer stipulation, 7 plies instead of 5, is the older
  // edit and still stands.
  EXPECT_EQ(Current().m_nPlies, 7);
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(Current().m_nPlies, 5);
  EXPECT_FALSE(m_pWindow->Action(Cmd::Undo)->isEnabled());
  m_pWindow->OnCommand(Cmd::Redo);
  m_pWindow->OnCommand(Cmd::Redo);
  EXPECT_EQ(Shown().m_Board[MakeSquare(1, 0)], WHITE_ROOK);
  EXPECT_EQ(Current().m_nPlies, 7);
  // A new edit makes the undone ones unreachable.
  m_pWindow->OnCommand(Cmd::Undo);
  // The shift has just been undone and waits for Redo. This edit starts from the state before it,
  // so the waiting entry must go.
  m_pWindow->OnCommand(Cmd::SwapColours);
  EXPECT_TRUE(g_dqRedoHistory.empty());
}

// Puts an edit of the text on top of an edit of the position, then undoes with the problem marked
// as running. The text may change during a search; the position being searched may not.
TEST_F(CommandTest, WhileSolvingOnlyTextEditsUndo) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::ShiftRight);
  // The snapshot is taken before the description changes, as it holds the state to return to. With
  // true as its second argument it can be undone while the problem runs.
  PushUndoSnapshot(*Current().GetStartChessboard(), true);
  Current().m_wsDescription = "rook and king";
  // Only marks the problem as running; no search is started.
  SetProblemRunning(true, 1);
  EXPECT_TRUE(UndoLastChange());  // the description
  EXPECT_EQ(Current().m_wsDescription, "rook");
  // A refused Undo returns false and keeps its entry, so the same call succeeds further down once
  // the mark is removed.
  EXPECT_FALSE(UndoLastChange());  // the shift waits
  EXPECT_EQ(Shown().m_Board[MakeSquare(1, 0)], WHITE_ROOK);
  SetProblemRunning(false, 1);
  EXPECT_TRUE(UndoLastChange());
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 0)], WHITE_ROOK);
}

TEST_F(CommandTest, ATransformWhileMovesAreShownAsksFirst) {
  // The black king stands on e7, not e8, so that the shift up keeps it on the board.
  Open("UTF-8\n" + Problem(1, "#3", "8/4k3/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  ASSERT_TRUE(g_bPlayMode);
  Drag(At(MakeSquare(0, 0)), At(MakeSquare(0, 1)));
  // A move is shown now, so the transform would replace what the user sees; this is the state in
  // which it has to ask.
  ASSERT_NE(&Shown(), Current().GetStartChessboard());
  m_Prompts.m_Answers = {TMessageAnswer::Cancel};
  m_pWindow->OnCommand(Cmd::ShiftUp);
  EXPECT_TRUE(Shows("Operation will be performed on a starting position"));
  EXPECT_NE(&Shown(), Current().GetStartChessboard());
  m_Prompts.m_Answers = {TMessageAnswer::Ok};
  m_pWindow->OnCommand(Cmd::ShiftUp);
  EXPECT_EQ(&Shown(), Current().GetStartChessboard());
  // The shift is applied to the start position, taking the rook from a1 to a2. Applied to the
  // position shown, where the rook was already on a2, it would have ended on a3.
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 1)], WHITE_ROOK);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 2u);
  for (const auto& shown : m_Prompts.m_vShown) EXPECT_EQ(shown.m_Buttons, TMessageButtons::OkCancel);
}

// Setting up a problem without stipulation after moves asks first, with OK
// and Cancel: Cancel keeps the position reached on the board, OK makes it
// the start position, and a stored move that no longer fits it goes, said
// on the status line.
TEST_F(CommandTest, SettingUpAProblemWithoutStipulationAfterMovesAsksFirst) {
  // The heading "1" has no stipulation, which gives the type PROBLEM_MOVES_ONLY. The stored answer
  // Ra1-a8 fits only while the rook is on a1.
  Open("UTF-8\n1\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n    Answer:  Ra1-a8\n}\n");
  ASSERT_EQ(Current().m_nType, PROBLEM_MOVES_ONLY);
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  ASSERT_TRUE(g_bPlayMode);
  EXPECT_TRUE(m_Prompts.m_vShown.empty()) << "nothing was played yet";
  Drag(At(MakeSquare(0, 0)), At(MakeSquare(0, 1)));
  // Kept as an address, so that after Cancel the very same position object must still be shown,
  // not an equal copy.
  const TChessboard* reached = &Shown();
  ASSERT_NE(reached, Current().GetStartChessboard());
  m_Prompts.m_Answers = {TMessageAnswer::Cancel};
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  EXPECT_TRUE(Shows("Do you really want to start editting current position?"));
  EXPECT_EQ(&Shown(), reached);
  EXPECT_EQ(Current().GetStartChessboard()->m_Board[MakeSquare(0, 0)], WHITE_ROOK);
  m_Prompts.m_Answers = {TMessageAnswer::Ok};
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  EXPECT_FALSE(g_bPlayMode);
  EXPECT_EQ(&Shown(), Current().GetStartChessboard());
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 1)], WHITE_ROOK);
  // The new start position is the one reached: the rook is on a2 and a1 is empty, which is why the
  // stored answer can no longer be played.
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 0)], 0);
  EXPECT_TRUE(Current().m_vAnswer.empty());
  EXPECT_TRUE(GetStatusText().starts_with("Dropped as no longer fitting the position: answer Ra1-a8"))
      << GetStatusText();
  ASSERT_EQ(m_Prompts.m_vShown.size(), 2u);
  for (const auto& shown : m_Prompts.m_vShown) EXPECT_EQ(shown.m_Buttons, TMessageButtons::OkCancel);
}

// LanguageId=0 is Polish. Merely showing the menus in the language already set must not touch the
// options file.
TEST_F(CommandTest, ThePolishMenusOfAFirstStartWriteNothing) {
  Open(TWO_PROBLEMS, "LanguageId=0\n");
  // Read after the window has opened, so the comparison at the end covers what the menu refresh
  // does.
  const std::string before = ReadText(m_Folder.Path() / "options.ini");
  m_pWindow->RefreshMenuAndToolbarState();
  // The part after the tab is the shortcut, which stays the same in each language.
  EXPECT_EQ(m_pWindow->Action(Cmd::Redo)->text().toStdString(), "Ponów ostatnią zmianę\tCtrl+Y");
  EXPECT_EQ(m_pWindow->Menu(TMenu::File)->title().toStdString(), "&Plik");
  EXPECT_TRUE(m_pWindow->Action(Cmd::Polish)->isChecked());
  EXPECT_EQ(ReadText(m_Folder.Path() / "options.ini"), before);
}

TEST_F(CommandTest, AnotherLanguageIsWrittenBackAndRenamesTheMainVariants) {
  // The file names its main variant in Polish while the program runs in English. The variant must
  // be found under its English name after loading.
  Open("UTF-8\n1 #2\n//!VARIANTS\n//!{Wariant główny} Ra1-a2\n//!ENDVARIANTS\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n",
       "LanguageId=1\n");
  EXPECT_NE(ReadText(m_Folder.Path() / "options.ini").find("LanguageId=1"), std::string::npos);
  EXPECT_TRUE(Current().m_mapVariants.contains("Main variant"));
  // The renaming on load must not count as an edit, or the user would be asked to save a problem
  // he has not touched.
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_EQ(m_pWindow->Menu(TMenu::File)->title().toStdString(), "&File");
}

TEST_F(CommandTest, AnUnknownLanguageShowsEnglishAndMarksNoItem) {
  // Ids 0, 1 and 2 belong to Polish, English and Ukrainian; 5 belongs to none, so the texts fall
  // back to English but no language item is ticked.
  Open(TWO_PROBLEMS, "LanguageId=5\nAddTestCrashHandlerMenuItem=1\n");
  EXPECT_EQ(m_pWindow->Action(Cmd::Undo)->text().toStdString(), "&Undo last change\tCtrl+Z");
  for (uint16_t id : {Cmd::Polish, Cmd::English, Cmd::Ukrainian}) EXPECT_FALSE(m_pWindow->Action(id)->isChecked());
  m_pWindow->OnCommand(Cmd::English);
  m_pWindow->OnCommand(Cmd::Ukrainian);
  EXPECT_EQ(m_pWindow->Menu(TMenu::File)->title().toStdString(), "Ф&айл");
  m_pWindow->OnCommand(Cmd::English);
  int crashItems = 0;
  // Adds 1 for each Help item that carries the command's id. After three language changes the sum
  // must still be 1, so a change may not add the optional item again.
  for (QAction* item : m_pWindow->Menu(TMenu::Help)->actions()) crashItems += item->data().toInt() == Cmd::TestCrashHandler;
  EXPECT_EQ(crashItems, 1);
}

// Qt's own texts (the line edits' menus, the file dialogs, the standard
// buttons) follow the language chosen in the menu, and come back to English.
TEST_F(CommandTest, QtsOwnTextsFollowTheChosenLanguage) {
  Open(TWO_PROBLEMS, "LanguageId=1\n");
  // Asks Qt for the two texts at each call, so it sees the translation installed at that moment.
  // Without one, Qt returns the English source text.
  const auto qt = [] {
    return QCoreApplication::translate("QLineEdit", "Select All").toStdString() + "|" +
           QCoreApplication::translate("QFileDialog", "Open").toStdString();
  };
  ASSERT_EQ(qt(), "Select All|Open");
  const struct {
    uint16_t m_nCommand;
    const char* m_sTexts;
  } cases[] = {{Cmd::Polish, "Zaznacz wszystko|Otwórz"},
               {Cmd::Ukrainian, "Виділити все|Відкрити"},
               {Cmd::English, "Select All|Open"}};
  for (const auto& test : cases) {
    m_pWindow->OnCommand(test.m_nCommand);
    EXPECT_EQ(qt(), test.m_sTexts) << test.m_nCommand;
  }
}

TEST_F(CommandTest, TheFlippedBoardIsReadAsItIsDrawn) {
  // The rook is on h1, which the flipped board draws in its top left corner, where the point (10,
  // 40) lies.
  Open("UTF-8\n" + Problem(1, "#2", "4k3/8/8/8/8/8/8/4K2R", "corner"));
  ShownState().m_bBoardFlipped = true;
  QTest::mousePress(&Board(), Qt::LeftButton, {}, QPoint(10, 40));
  EXPECT_EQ(ShownState().m_nSelectedSquare, H1);
  // Ends the press on the same point, so that no drag is left open.
  QTest::mouseRelease(&Board(), Qt::LeftButton, {}, QPoint(10, 40));
}

TEST_F(CommandTest, APawnPromotesToTheFigureOfTheQuarterClicked) {
  struct TCase {
    bool m_bFlipped;
    QPoint m_Offset;  // from the target square's top-left corner
    TFigureCode m_Promoted;
  };
  // Top left gives the queen, top right the rook and bottom right the knight. The flipped cases
  // expect the same figures, so the quarter is counted as seen on the screen and does not turn
  // with the board.
  const TCase cases[] = {{false, {10, 10}, WHITE_QUEEN}, {false, {40, 40}, WHITE_KNIGHT},
                         {false, {40, 10}, WHITE_ROOK},  {true, {10, 10}, WHITE_QUEEN},
                         {true, {40, 40}, WHITE_KNIGHT}};
  Open("UTF-8\n" + Problem(1, "#2", "8/4P3/8/8/8/k7/8/4K3", "pawn"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  for (const TCase& c : cases) {
    // Takes back the promotion of the case before, so that the pawn is on e7 again.
    ReturnToStartPosition(true, true);
    ShownState().m_bBoardFlipped = c.m_bFlipped;
    // The square's place in pixels depends on the flip, so the origin is computed for the
    // orientation of this case.
    const TPoint corner = SquareOrigin(E8, c.m_bFlipped);
    Drag(At(E7), QPoint(corner.x, corner.y) + c.m_Offset);
    EXPECT_EQ(Shown().m_Board[E8], c.m_Promoted) << c.m_Offset.x() << "," << c.m_Offset.y() << " " << c.m_bFlipped;
  }
}

// Checks the marks kept during a drag, before the button is released. They must be worked out anew
// at each hover: e8 asks for a promotion figure, and d8, which is empty and so cannot be captured
// on, has to withdraw that again.
TEST_F(CommandTest, TheDragMarksLegalPromotionsAndIllegalTargets) {
  Open("UTF-8\n" + Problem(1, "#2", "8/4P3/8/8/8/k7/8/4K3", "pawn"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  QTest::mousePress(&Board(), Qt::LeftButton, {}, At(E7));
  OnMouseMove(At(E8).x(), At(E8).y());
  EXPECT_FALSE(ShownState().m_bDragTargetIllegal);
  EXPECT_TRUE(ShownState().m_bPromotionChoicePending);
  OnMouseMove(At(D8).x(), At(D8).y());
  EXPECT_TRUE(ShownState().m_bDragTargetIllegal);
  EXPECT_FALSE(ShownState().m_bPromotionChoicePending);
  QTest::mouseRelease(&Board(), Qt::LeftButton, {}, At(D8));
  // A drop on an illegal target plays nothing, so the start position is still shown.
  EXPECT_EQ(&Shown(), Current().GetStartChessboard());
}

TEST_F(CommandTest, TheStartPositionIsEditedWithThePaletteAndByDragging) {
  Open("UTF-8\n" + Problem(1, "#2", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  ASSERT_FALSE(g_bPlayMode);
  Drag(At(MakeSquare(0, 0)), QPoint(500, 300));  // off the board
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 0)], EMPTY);
  // The palette starts at x = 430 and its columns are 32 wide; column 1 with 5 pixels inside gives
  // x = 467.
  Click(430 + 32 * 1 + 5, 40);  // the white queen of the palette
  // The figure is only in hand now; the next click on a square sets it down.
  EXPECT_EQ(ShownState().m_nFigureInHand, WHITE_QUEEN);
  Click(At(MakeSquare(3, 3)).x(), At(MakeSquare(3, 3)).y());
  EXPECT_EQ(Shown().m_Board[MakeSquare(3, 3)], WHITE_QUEEN);
  // A right click on a figure removes it.
  Click(At(MakeSquare(3, 3)).x(), At(MakeSquare(3, 3)).y(), Qt::RightButton);
  EXPECT_EQ(Shown().m_Board[MakeSquare(3, 3)], EMPTY);
  // Three edits: the rook taken off, the queen set, the queen removed. Picking a figure from the
  // palette changes no position and leaves no entry.
  EXPECT_EQ(g_dqUndoHistory.size(), 3u);
  EXPECT_TRUE(IsCurrentProblemChanged());
}

// The point (575, 96) raises the number of threads and (575, 122) lowers it. Clicks at either end
// must leave the number as it is.
TEST_F(CommandTest, TheThreadsIconStaysWithinItsBounds) {
  Open("UTF-8\n" + Problem(1, "#2", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  // Kept to be put back at the end, since the number of levels is a global setting.
  const uint8_t levels = g_nMultithreadingLevels;
  g_nMultithreadingLevels = 1;
  g_nEngineThreads = 32;
  // Until the user picks a count, the icon of a short problem starts from
  // the cores: 32, its top, on this machine.
  const TScopedProcessorCounts machine(64, 32);
  const TScopedSetting chosenByDefault(g_bEngineThreadsOfUser, false);
  Click(575, 96);
  EXPECT_EQ(g_nEngineThreads, 32u);
  g_nEngineThreads = 1;
  Click(575, 122);
  EXPECT_EQ(g_nEngineThreads, 1u);
  g_nMultithreadingLevels = 3;
  // With three levels the count of threads is a sum of powers: 31 + 961 + 29791 = 30783 still
  // fits, while 32 would give 33824.
  g_nEngineThreads = 31;  // 32 + 32^2 + 32^3 would pass 32767
  Click(575, 96);
  EXPECT_EQ(g_nEngineThreads, 31u);
  g_nMultithreadingLevels = levels;
}

// Clicks again while the box of the first click is open.
class TNestedClickPrompts final : public TPrompts {
 public:
  // Puts itself in as the current prompts and keeps the ones it replaces, so that the destructor
  // can hand them back before this object is gone.
  TNestedClickPrompts(MainWindow& window) : m_Window(window), m_pPrevious(SetCurrentPrompts(this)) {}
  ~TNestedClickPrompts() override { SetCurrentPrompts(m_pPrevious); }
  // Runs inside the first click's handling, so the click it makes arrives while that one is
  // unfinished. The count is raised first, so a box opened by the nested click would be counted
  // too.
  TMessageAnswer Show(const std::string&, const std::string&, TMessageButtons, TPromptIcon) override {
    ++m_nShown;
    OnBoardClick(m_Window, 410, 440, false, {});  // the hand tool
    return TMessageAnswer::Ok;
  }
  int m_nShown = 0;

 private:
  MainWindow& m_Window;
  TPrompts* m_pPrevious;
};

TEST_F(CommandTest, AClickWhileABoxOfAnEarlierClickIsOpenIsIgnored) {
  Open("UTF-8\n" + Problem(1, "#2", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  ASSERT_TRUE(g_bPlayMode);
  TNestedClickPrompts prompts(*m_pWindow);
  const TRect arrows = Board().StipulationArrowsArea();
  Click(arrows.left + 5, 5);  // refused outside the setting mode: a box
  // One box means the nested click opened none, and the mode still on below means the hand tool
  // did not act on it.
  EXPECT_EQ(prompts.m_nShown, 1);
  EXPECT_TRUE(g_bPlayMode);
}

// Plays three plies, fewer than the ten a right press may take back, so the press goes to the
// start position and stops there.
TEST_F(CommandTest, ARightPressOnTakeBackTakesBackUpToTenPlies) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  Drag(At(MakeSquare(0, 0)), At(MakeSquare(0, 1)));
  Drag(At(MakeSquare(4, 7)), At(MakeSquare(3, 7)));
  Drag(At(MakeSquare(0, 1)), At(MakeSquare(0, 2)));
  // m_nMoves counts down as moves are played, so the difference from the root is the number of
  // plies shown.
  ASSERT_EQ(Shown().m_nRootMoves - Shown().m_nMoves, 3);
  Click(440, 105, Qt::RightButton);
  EXPECT_EQ(&Shown(), Current().GetStartChessboard());
  // The moves taken back are kept under the problem's id, here 1.
  EXPECT_EQ(g_mapRedoMoves[1].size(), 3u);
  // The moves come back one by one, the last taken back first.
  m_pWindow->OnCommand(Cmd::RedoMove);
  // The first move to return is Ra1-a2, the one taken back last, which leaves two in store.
  EXPECT_EQ(Shown().m_Board[MakeSquare(0, 1)], WHITE_ROOK);
  EXPECT_EQ(g_mapRedoMoves[1].size(), 2u);
}

// A move taken back is checked against the board as it is when replayed, not as it was when
// played.
TEST_F(CommandTest, RedoMoveReplaysOnlyLegalMoves) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  RedoMove(false);  // nothing taken back: nothing happens
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  ReturnToStartPosition(true, true);  // at the start already
  EXPECT_EQ(&Shown(), Current().GetStartChessboard());
  Drag(At(MakeSquare(0, 0)), At(MakeSquare(0, 7)));  // Ra8+
  // Takes the move back and stores it for the replay below.
  StepBackDisplayedPosition(true, false);
  ASSERT_EQ(&Shown(), Current().GetStartChessboard());
  // Changes the start position directly, past the editing commands: a black rook on a5 now stands
  // between a1 and a8.
  Current().GetStartChessboard()->SetSquare(MakeSquare(0, 4), BLACK_ROOK);  // blocks the file
  RedoMove(false);

  EXPECT_TRUE(Shows("Illegal move"));
  // The refused move stays in store and is not used up.
  EXPECT_EQ(g_mapRedoMoves[1].size(), 1u);
}

TEST_F(CommandTest, ReplayedMovesTellMateAndStalemate) {
  // In the first position Rh1-h8 mates the king on a8. In the second Qb5-b6 leaves the king on a8
  // without a move and not in check.
  Open("UTF-8\n" + Problem(1, "#1", "k7/8/1K6/8/8/8/8/7R", "mate") + Problem(2, "#1", "k7/8/8/1Q6/8/8/8/2K5", "pat"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  Drag(At(MakeSquare(7, 0)), At(MakeSquare(7, 7)));  // Rh8#
  EXPECT_TRUE(Shown().IsCheckmate(false));
  NavigateToProblem(TNavigation::Next);
  ASSERT_TRUE(g_bPlayMode);  // leaving a problem leaves the setting mode
  Drag(At(MakeSquare(1, 4)), At(MakeSquare(1, 5)));  // Qb6 stalemates
  // The move is taken back and replayed, so that the status text read below is checked after a
  // replay.
  StepBackDisplayedPosition(true, false);
  RedoMove(false);
  EXPECT_EQ(GetProgressPanel().m_sStatusText, "Stalemate");
}

TEST_F(CommandTest, NavigationWrapsAsksAndSkipsTheScratchProblem) {
  // The third entry carries the scratch id, so it is no stop for the arrows: problem 2 stays the
  // last regular one.
  Open(TWO_PROBLEMS + Problem(SCRATCH_PROBLEM_ID, "#2", "7k/8/8/8/8/8/8/K7", "scratch"));
  // The menu command is off at the first problem, while the arrow on the board goes round to the
  // end.
  EXPECT_FALSE(m_pWindow->Action(Cmd::PreviousProblem)->isEnabled());
  Click(10, 10);  // the arrow wraps to the last regular problem
  EXPECT_EQ(Current().GetId(), 2);
  m_Prompts.m_Answers = {TMessageAnswer::No};
  m_pWindow->OnCommand(Cmd::NextProblem);
  EXPECT_TRUE(Shows("This is the last problem."));
  EXPECT_EQ(Current().GetId(), 2);
  // Yes to going past the last problem makes a new one with the next regular id, 3. It opens in
  // the setting mode and counts as changed from the start.
  m_Prompts.m_Answers = {TMessageAnswer::Yes};
  m_pWindow->OnCommand(Cmd::NextProblem);
  EXPECT_EQ(Current().GetId(), 3);
  EXPECT_FALSE(g_bPlayMode);
  EXPECT_TRUE(IsCurrentProblemChanged());
}

TEST_F(CommandTest, NoToStoppingKeepsTheSearch) {
  Open(TWO_PROBLEMS);
  // Only the mark is set. Answering No to stopping must leave it on problem 1 while problem 2 is
  // shown.
  SetProblemRunning(true, 1);
  m_Prompts.m_Answers = {TMessageAnswer::No};
  EXPECT_TRUE(NavigateToProblem(TNavigation::Next));
  EXPECT_TRUE(IsProblemRunning(1, false));
  EXPECT_EQ(Current().GetId(), 2);
  // Removes the mark, so that closing the window and later tests find no running problem.
  SetProblemRunning(false, 1);
}

TEST_F(CommandTest, TheHistoryDropsTheLaterEntriesOnANewVisit) {
  Open(TWO_PROBLEMS + Problem(3, "#2", "7k/8/8/8/8/8/8/1Q1K4", "third"));
  // Put in by hand, so that the history begins with the problem shown.
  PushVisitedProblem(1);
  NavigateToProblem(TNavigation::Next);
  NavigateToProblem(TNavigation::Next);
  m_pWindow->OnCommand(Cmd::HistoryBack);
  m_pWindow->OnCommand(Cmd::HistoryBack);
  EXPECT_EQ(Current().GetId(), 1);
  EXPECT_TRUE(m_pWindow->Action(Cmd::HistoryForward)->isEnabled());
  // The history was 1, 2, 3 with the place at 1. A new visit from there cuts off 2 and 3 and then
  // adds its own 3, which gives 1, 3.
  NavigateToProblem(TNavigation::ById, 3);
  m_pWindow->RefreshMenuAndToolbarState();
  EXPECT_EQ(g_VisitHistory.m_vIds, (std::vector<int32_t>{1, 3}));
  EXPECT_FALSE(m_pWindow->Action(Cmd::HistoryForward)->isEnabled());
}

// A new problem discarded by No to saving it leaves the history, so going
// back never looks for a problem that is gone; the problem shown in its
// place is a visit.
TEST_F(CommandTest, ADiscardedNewProblemLeavesTheHistory) {
  Open(TWO_PROBLEMS);
  PushVisitedProblem(1);
  m_pWindow->OnCommand(Cmd::NewProblem);
  ASSERT_EQ(Current().GetId(), 3);
  m_Prompts.m_Answers = {TMessageAnswer::No};
  // False although another problem is now shown: discarding the new one had already moved to 2, so
  // the step asked for was not made. Callers cannot read false as "nothing changed".
  EXPECT_FALSE(NavigateToProblem(TNavigation::Previous));
  EXPECT_EQ(Current().GetId(), 2);
  EXPECT_EQ(g_VisitHistory.m_vIds, (std::vector<int32_t>{1, 2}));
  // The index points at the entry for 2, so one step back reaches 1.
  EXPECT_EQ(g_VisitHistory.m_nIndex, 1);
  m_pWindow->OnCommand(Cmd::HistoryBack);
  EXPECT_EQ(Current().GetId(), 1);
}

TEST_F(CommandTest, ADuplicatePositionAnsweredNoKeepsTheEdit) {
  // The same position twice, under different stipulations and descriptions: the position alone
  // decides that there is a duplicate.
  Open("UTF-8\n" + Problem(1, "#2", "4k3/8/8/8/8/8/8/R3K3", "one") + Problem(2, "#3", "4k3/8/8/8/8/8/8/R3K3", "two"));
  const std::string before = ReadText(m_Folder.Path() / "problems.cp");
  Current().m_wsDescription = "edited";
  // No to the duplicate makes the save fail as a whole: the file keeps its bytes and the problem
  // still counts as changed.
  m_Prompts.m_Answers = {TMessageAnswer::No};
  EXPECT_FALSE(SaveProblemFile());
  EXPECT_TRUE(Shows("The same position already exists"));
  EXPECT_TRUE(IsCurrentProblemChanged());
  EXPECT_EQ(ReadText(m_Folder.Path() / "problems.cp"), before);
  // Leaving asks again; Cancel keeps the problem.
  m_Prompts.m_Answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(NavigateToProblem(TNavigation::Next));
  EXPECT_EQ(Current().GetId(), 1);
  // Two questions come in turn: the first Yes saves the changes, the second accepts the duplicate
  // position.
  m_Prompts.m_Answers = {TMessageAnswer::Yes, TMessageAnswer::Yes};
  EXPECT_TRUE(NavigateToProblem(TNavigation::Next));
  EXPECT_NE(ReadText(m_Folder.Path() / "problems.cp").find("edited"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() / "problems.cp.BAK") ||
              std::filesystem::exists(m_Folder.Path() / "problems.BAK"));
}

// Compares whole files byte by byte, with a byte order mark, comments between the problems and one
// at the end, which a file written anew from the loaded problems could lose.
TEST_F(CommandTest, SavingKeepsWhatNobodyChanged) {
  const std::string first = Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook");
  const std::string text = "\xEF\xBB\xBFUTF-8\n// the club's problems\n" + first + "\n// the second\n" +
                           Problem(2, "#2", "7k/8/8/8/8/8/8/QK6", "queen") + "// the end\n";
  Open(text);
  NavigateToProblem(TNavigation::Next);
  NavigateToProblem(TNavigation::Previous);
  EXPECT_TRUE(SaveProblemFile());
  EXPECT_EQ(ReadText(m_Folder.Path() / "problems.cp"), text) << "both problems shown, neither changed";
  Current().m_wsDescription = "edited";
  EXPECT_TRUE(SaveProblemFile());
  // A changed problem is written in the program's own layout, indented by tabs where the test's
  // text had four spaces.
  const std::string edited = "1 #3\n{\n\tDescription: edited\n\tFEN: 4k3/8/8/8/8/8/8/R3K3\n}\n";
  // Only the first problem's stretch of the text is replaced; what stands before and after it must
  // come back exactly as it was.
  EXPECT_EQ(ReadText(m_Folder.Path() / "problems.cp"), text.substr(0, text.find(first)) + edited +
                                                           text.substr(text.find(first) + first.size()));
}

TEST_F(CommandTest, AFileWithoutAPathAsksForOneAndACancelIsNoSave) {
  Open(TWO_PROBLEMS);
  // Without a path the save has to ask for one, which m_Chooser answers.
  g_ProblemFile.m_wsPath.clear();
  Current().m_wsDescription = "edited";
  m_Chooser.m_sAnswer = "";
  // A cancelled dialog counts as a failed save, so the edit is still pending and can be saved on
  // the next try.
  EXPECT_FALSE(SaveProblemFile());
  EXPECT_TRUE(IsCurrentProblemChanged());
  m_Chooser.m_sAnswer = (m_Folder.Path() / "new.cp").string();
  EXPECT_TRUE(SaveProblemFile());
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_NE(ReadText(m_Folder.Path() / "new.cp").find("edited"), std::string::npos);
}

TEST_F(CommandTest, AppendingAndRemovingComparePositions) {
  Open(TWO_PROBLEMS);
  // Problem 5 repeats problem 1 with the same stipulation; problem 6 has the position of problem 2
  // but "#4" instead of "#2". Neither is appended, and the message lists the pair 2 / 6.
  std::ofstream(m_Folder.Path() / "same.cp") << "UTF-8\n" + Problem(5, "#3", "4k3/8/8/8/8/8/8/R3K3", "again") +
                                                    Problem(6, "#4", "7k/8/8/8/8/8/8/QK6", "longer");
  AppendProblemsFromFile((m_Folder.Path() / "same.cp").string());
  EXPECT_TRUE(Shows("Appended problems: 0"));
  EXPECT_TRUE(Shows("\n2 / 6"));
  EXPECT_EQ(g_ProblemFile.GetProblemCount(), 2u);
  // Forgets the first message, so that the next check sees only those of the removal.
  m_Prompts.m_vShown.clear();
  std::ofstream(m_Folder.Path() / "current.cp") << "UTF-8\n" + Problem(9, "#3", "4k3/8/8/8/8/8/8/R3K3", "current");
  // The file matches problem 1, which is the one shown, so it is kept with a warning and the count
  // stays at 2.
  RemoveProblemsPresentInFile((m_Folder.Path() / "current.cp").string());
  EXPECT_TRUE(Shows("Removed problems: 0\nWarning: the current problem cannot be removed."));
  EXPECT_EQ(g_ProblemFile.GetProblemCount(), 2u);
}

// Calls the question itself without closing the window. Cancel forbids the close and keeps the
// edit; No allows it and brings the saved description back.
TEST_F(CommandTest, QueryCloseAsksAboutTheEdits) {
  Open(TWO_PROBLEMS);
  Current().m_wsDescription = "edited";
  m_Prompts.m_Answers = {TMessageAnswer::Cancel};
  EXPECT_FALSE(QueryCloseMainWindow());
  EXPECT_TRUE(IsCurrentProblemChanged());
  m_Prompts.m_Answers = {TMessageAnswer::No};
  EXPECT_TRUE(QueryCloseMainWindow());
  EXPECT_EQ(Current().m_wsDescription, "rook");
}

TEST_F(CommandTest, TheDescriptionEditorRecordsOnlyRealChanges) {
  Open(TWO_PROBLEMS);
  // Planted by hand, to see whether opening and leaving the editor throws away what could be
  // redone.
  g_dqRedoHistory.push_back(TakeUndoSnapshot(*Current().GetStartChessboard()));
  m_pWindow->OnCommand(Cmd::EditDescription);
  ASSERT_TRUE(m_pWindow->IsDescriptionEditorOpen());
  EXPECT_TRUE(m_pWindow->Action(Cmd::Undo)->shortcuts().isEmpty());  // the keys rest while typing
  // Return with the text untouched is no edit: no undo entry is made and the redo entry survives.
  QTest::keyClick(m_pWindow->DescriptionEditor(), Qt::Key_Return);
  EXPECT_FALSE(m_pWindow->IsDescriptionEditorOpen());
  EXPECT_TRUE(g_dqUndoHistory.empty());
  EXPECT_EQ(g_dqRedoHistory.size(), 1u);
  EXPECT_FALSE(m_pWindow->Action(Cmd::Undo)->shortcuts().isEmpty());

  m_pWindow->OpenDescriptionEditor();
  QTest::keyClick(m_pWindow->DescriptionEditor(), Qt::Key_S);
  // The typed letter is in the problem at once, before Return. What Return adds is the undo entry,
  // which therefore has to hold the text from before the typing.
  EXPECT_EQ(Current().m_wsDescription, "rooks");
  QTest::keyClick(m_pWindow->DescriptionEditor(), Qt::Key_Return);
  ASSERT_EQ(g_dqUndoHistory.size(), 1u);
  EXPECT_EQ(g_dqUndoHistory.back()->m_wsDescription, "rook");
  EXPECT_TRUE(g_dqRedoHistory.empty());

  m_pWindow->OpenDescriptionEditor();
  QTest::keyClicks(m_pWindow->DescriptionEditor(), "!!");
  // Escape brings back the text the editor was opened with, "rooks", and records nothing.
  QTest::keyClick(m_pWindow->DescriptionEditor(), Qt::Key_Escape);
  EXPECT_EQ(Current().m_wsDescription, "rooks");
  EXPECT_EQ(g_dqUndoHistory.size(), 1u);
  m_pWindow->OnCommand(Cmd::Undo);
  EXPECT_EQ(Current().m_wsDescription, "rook");
}

TEST_F(CommandTest, ToolTipsShowTheTitleAboveThePolishBodyOrNothing) {
  Open(TWO_PROBLEMS, "LanguageId=1\n");
  // The place of the save icon on the board.
  const QPoint save(600, 100);
  EXPECT_FALSE(m_pWindow->ShowToolTip(save, Board().mapToGlobal(save)));  // nothing to save: silent
  Current().m_wsDescription = "edited";
  // Brings the commands' states up to date after the description was changed directly.
  m_pWindow->RefreshMenuAndToolbarState();
  ASSERT_TRUE(m_pWindow->ShowToolTip(save, Board().mapToGlobal(save)));
  EXPECT_EQ(QToolTip::text().toStdString(), "Save changes to file\n\nZapisz zmiany do pliku");
  // In Polish the title and the body would be the same text, so only one of them is shown.
  g_nLanguageId = 0;
  ASSERT_TRUE(m_pWindow->ShowToolTip(save, Board().mapToGlobal(save)));
  EXPECT_EQ(QToolTip::text().toStdString(), "Zapisz zmiany do pliku");
  QToolTip::hideText();
}

TEST_F(CommandTest, TheMainVariantMarkHasItsToolTipWhereItIsDrawn) {
  // LanguageId=2 is Ukrainian, so the title differs from the Polish body below it.
  Open("UTF-8\n7 #2\n//!VARIANTS\n//!{Main variant} Ra1-a2\n//!ENDVARIANTS\n{\n    FEN: 7n/8/8/8/8/4k3/8/R3K3\n}\n",
       "LanguageId=2\n");
  const bool bPlayMode = g_bPlayMode;
  g_bPlayMode = true;  // the setting mode shows no mark
  Board().repaint();
  // The mode is put back right after the paint; the mark's area is kept from that paint and can
  // still be read.
  g_bPlayMode = bPlayMode;
  const TRect mark = Board().MainVariantMarkArea();
  // An empty area would mean that no mark was drawn, and its centre would be no point to ask
  // about.
  ASSERT_LT(mark.left, mark.right);
  const QPoint at((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
  ASSERT_TRUE(m_pWindow->ShowToolTip(at, Board().mapToGlobal(at)));
  EXPECT_EQ(QToolTip::text().toStdString(),
            "Позначити як головний варіант (правий клік: контекстне меню)\n\n"
            "Oznacz jako wariant główny (prawy klawisz: menu kontekstowe)");
  QToolTip::hideText();
  EXPECT_EQ(Board().ThreadPeekArea(), TRect{});  // drawn only while several threads solve
}

TEST_F(CommandTest, TheProblemListGoesToTheChosenProblem) {
  Open(TWO_PROBLEMS + Problem(SCRATCH_PROBLEM_ID, "#2", "7k/8/8/8/8/8/8/K7", "scratch"));
  m_pWindow->OnCommand(Cmd::SelectProblemFromList);
  QComboBox* box = m_pWindow->ProblemListBox();
  ASSERT_NE(box, nullptr);
  // The scratch problem is left out of the list, though the file holds three entries.
  ASSERT_EQ(box->count(), 2);
  EXPECT_EQ(box->itemText(1).toStdString(), "2. #2 queen");
  EXPECT_EQ(box->currentIndex(), 0);
  box->hidePopup();
  // Sends the signal of a user's choice, so the test needs no click in the popup. Choosing goes to
  // the problem and removes the box.
  emit box->activated(1);
  EXPECT_EQ(Current().GetId(), 2);
  EXPECT_EQ(m_pWindow->ProblemListBox(), nullptr);
}

// The problem list asks for the edits first and stays on the problem: after
// No the status line no longer tells the keys solved in the position dropped.
TEST_F(CommandTest, EditsDroppedByNoTakeTheirResultOffTheStatusLine) {
  Open(TWO_PROBLEMS);
  // Moves the rook from a1 to h1 directly in the start position, which counts as an unsaved
  // change.
  Current().GetStartChessboard()->SetSquare(MakeSquare(0, 0), EMPTY);
  Current().GetStartChessboard()->SetSquare(MakeSquare(7, 0), WHITE_ROOK);
  // A result as a search leaves it, for a key that exists only in the changed position.
  SetStatusText("Rh1-h8 (0.002 sec.)");
  ASSERT_TRUE(IsCurrentProblemChanged());
  m_Prompts.m_Answers = {TMessageAnswer::No};
  m_pWindow->OnCommand(Cmd::SelectProblemFromList);
  EXPECT_TRUE(Shows("There are changes in the current problem."));
  ASSERT_NE(m_pWindow->ProblemListBox(), nullptr);
  EXPECT_EQ(Current().GetId(), 1);
  EXPECT_FALSE(IsCurrentProblemChanged());
  EXPECT_EQ(GetStatusText(), "");
}

TEST_F(CommandTest, TheExchangeAndDialogCommandsReachTheirFunctions) {
  // The number in the description is what the board turns into a link.
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "J. Smith, P0001234"));
  // Collects the addresses to be opened in m_vOpened, so that no browser starts.
  TRecordingUrlOpener opener;
  m_pWindow->OnCommand(Cmd::CopyFen);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "4k3/8/8/8/8/8/8/R3K3");
  QGuiApplication::clipboard()->setText("7k/8/8/8/8/8/8/K6R w - - 0 1");
  m_pWindow->OnCommand(620);  // the accelerator twin of Paste
  // The pasted text ends in "w - - 0 1"; the FEN read back here is the placement of the figures
  // alone.
  EXPECT_EQ(Current().GetStartChessboard()->GetFEN(true), "7k/8/8/8/8/8/8/K6R");
  m_pWindow->OnCommand(Cmd::SearchYacpdb);
  ASSERT_EQ(opener.m_vOpened.size(), 1u);
  EXPECT_TRUE(opener.m_vOpened[0].ends_with("/1")) << opener.m_vOpened[0];

  // A click on the description's link opens it instead of the editor.
  Board().repaint();
  // The link areas come from painting, so the test waits until one has been recorded.
  ASSERT_TRUE(WaitFor([this] { return Board().LinkAreaCount() == 1; }));
  std::optional<QPoint> link;
  // Looks along one row of pixels for the link, because its place depends on the width of the text
  // before it.
  for (int x = 0; x < 640 && !link; ++x)
    if (Board().LinkAt(QPoint(x, 15))) link = QPoint(x, 15);
  ASSERT_TRUE(link);
  Click(link->x(), link->y());
  ASSERT_EQ(opener.m_vOpened.size(), 2u);
  EXPECT_NE(opener.m_vOpened[1].find("1234"), std::string::npos) << opener.m_vOpened[1];
  EXPECT_FALSE(m_pWindow->IsDescriptionEditorOpen());

  // The dialogs: About from the menu, Options from the gear on the board.
  m_pWindow->OnCommand(Cmd::About);
  AboutWindow* about = m_pWindow->findChild<AboutWindow*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  delete about;
  // Scheduled before the click on the gear, which returns only when the options dialog has closed.
  auto bOptions = CloseNextDialogAs<OptionsDialog>();
  Click(545, 108);
  EXPECT_TRUE(*bOptions);
}

// The register tools answer through their own routines: a position without
// precalculated data says so, and Black to move has no information.
TEST_F(CommandTest, TheRegisterToolsReachTheirRoutines) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  // Leaves only the messages of the two tools, so they can be checked by index.
  m_Prompts.m_vShown.clear();
  m_pWindow->OnCommand(Cmd::PositionInformation);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "No information about positions of this type");
  m_pWindow->OnCommand(Cmd::NextOfType);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 2u);
  EXPECT_EQ(m_Prompts.m_vShown[1].m_sText, "No info on positions of this type");
}

TEST_F(CommandTest, TheMenuBarHoldsOnlyTheTableMenus) {
  Open("UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook"));
  std::set<std::string> titles;
  int manuals = 0;
  for (QAction* menu : m_pWindow->menuBar()->actions()) {
    // The insertion fails for a title already seen, so a menu added twice is reported by its name.
    EXPECT_TRUE(titles.insert(menu->text().toStdString()).second) << menu->text().toStdString();
    if (!menu->menu()) continue;
    for (QAction* item : menu->menu()->actions()) manuals += item->text() == "Open &manual (quick start)";
  }
  EXPECT_EQ(manuals, 1);
  for (uint16_t id : {Cmd::CopyProblem, Cmd::Paste, Cmd::SearchPdb, Cmd::ManualPicture, Cmd::FindProblem, Cmd::About})
    EXPECT_EQ(m_pWindow->Actions(id).size(), 1u) << id;
}

TEST(FileDialogTest, FiltersAndTagBlocks) {
  EXPECT_EQ(FileFilterFor(".cp"), "CP Files (*.cp)");
  EXPECT_EQ(FileFilterFor("cp"), "CP Files (*.cp)");
  // A space before the heading is accepted, and the tags end at the first problem line, so "Later"
  // is not among them.
  EXPECT_EQ(ReadTagBlocks(" UTF-8\n//#TAGS\n//#Miniature\n//#Twin\n1 #2\n//#Later\n"),
            (std::set<std::string>{"Miniature", "Twin"}));
  EXPECT_TRUE(ReadTagBlocks("//#TAGS \n//#Miniature\n").empty());
}

TEST(SmallRoutinesTest, NumbersAndFenTexts) {
  EXPECT_EQ(GroupThousands(123456), "123,456");
  EXPECT_EQ(GroupThousands(1234567), "1,234,567");
  EXPECT_EQ(GroupThousands(12), "12");
  EXPECT_TRUE(IsFenText("8/8/8/8/8/8/8/K6k "));
  // A single row is not taken for a FEN, even though its letters and digits would fit one.
  EXPECT_FALSE(IsFenText("KK5k"));
  EXPECT_EQ(NormaliseFindText(" 8/8/8/8/8/8/8/K6k w - - 0 1 "), "8/8/8/8/8/8/8/K6k w - - 0 1");
  // A leading space and the text after the digits are ignored; the default is used only when no
  // number can be read.
  EXPECT_EQ(ParseIntOrDefault(" 42x", 7), 42);
  EXPECT_EQ(ParseIntOrDefault("x", 7), 7);
}

TEST(VariantCycleTest, GoesRoundTheVariants) {
  // The place in the cycle is remembered between calls, so it has to be cleared for the first
  // choice to be the first variant.
  ResetVariantCycle();
  // Made-up addresses that only serve to tell two variants apart; the routine must compare them
  // and not read through them.
  const TVariant* a = reinterpret_cast<const TVariant*>(0x10);
  const TVariant* b = reinterpret_cast<const TVariant*>(0x20);
  std::vector<const TVariant*> chosen;
  for (int i = 0; i < 4; ++i) chosen.push_back(CycleVariantChoice({a, b}));
  EXPECT_EQ(chosen, (std::vector<const TVariant*>{a, b, a, b}));
}

}  // namespace

namespace {

// "rook" stands in the descriptions of 1 and 3 but not of 2, so a search for it has to step over
// the problem in the middle.
const std::string THREE_PROBLEMS = "UTF-8\n" + Problem(1, "#3", "4k3/8/8/8/8/8/8/R3K3", "rook one") +
                                   Problem(2, "#2", "7k/8/8/8/8/8/8/QK6", "queen") +
                                   Problem(3, "#2", "7k/8/8/8/8/8/8/RK6", "rook two");

// The Find dialog searches the descriptions for the text, once it shows.
void FindInNextDialog(const QString& text) {
  // Queued before the Find command, whose dialog keeps it from returning. "710" is the search
  // field and "1" starts the search.
  QTimer::singleShot(0, [text] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>("710")->setText(text);
    dialog->findChild<QPushButton*>("1")->click();
  });
}

// A key pressed in the active main window, as the user presses it.
void PressInWindow(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Shortcuts such as F3 work only in the active window, so the key waits until the window is
  // active.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, key, modifiers);
}

}  // namespace

// After a Find that found problems, F3 and Shift+F3 move through them; each
// jump of the Find is a visit of the history, so going back returns to the
// problem shown before it.
TEST_F(CommandTest, FoundProblemsAreStepsOfTheKeysAndOfTheHistory) {
  Open(THREE_PROBLEMS);
  EXPECT_FALSE(m_pWindow->Action(Cmd::FindNext)->isEnabled()) << "nothing was searched yet";
  // Moves to the problem without the word, so that the Find has to jump.
  ASSERT_TRUE(NavigateToProblem(TNavigation::Next));
  ASSERT_EQ(Current().GetId(), 2);

  FindInNextDialog("rook");
  m_pWindow->OnCommand(Cmd::FindProblem);
  EXPECT_EQ(Current().GetId(), 1);
  EXPECT_EQ(g_SearchResult.m_setIds, (std::set<int32_t>{1, 3}));
  // Lets the window handle its pending events before the states of the two commands are read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(m_pWindow->Action(Cmd::FindNext)->isEnabled());
  EXPECT_TRUE(m_pWindow->Action(Cmd::FindPrevious)->isEnabled());

  PressInWindow(*m_pWindow, Qt::Key_F3);
  EXPECT_EQ(Current().GetId(), 3);
  PressInWindow(*m_pWindow, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Current().GetId(), 1);
  // Opening the file was no visit, so the list starts with 2, the first problem navigated to. Then
  // come the jump of the Find to 1 and the two key steps, to 3 and back to 1.
  EXPECT_EQ(g_VisitHistory.m_vIds, (std::vector<int32_t>{2, 1, 3, 1}));

  // Going back from the last entry reads the list in reverse and ends at 2, where the search was
  // started.
  for (int expected : {3, 1, 2}) {
    m_pWindow->OnCommand(Cmd::HistoryBack);
    EXPECT_EQ(Current().GetId(), expected);
  }
}

// The keys of the solving and the drops of a dragged figure, as a user
// presses and drags them in the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <fstream>
#include <functional>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "support/scoped_setting.h"
#include "view/command_table.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/main_window.h"
#include "window/window_fixture.h"

namespace {

std::string Problem(int id, const std::string& stipulation, const std::string& fen) {
  return std::to_string(id) + " " + stipulation + "\n{\n    Description: test\n    FEN: " + fen + "\n}\n";
}

bool Idle() { return !IsCurrentProblemRunning() && !g_bEngineThreadProcRunning && !EngineThreadProc_BlackMoves_pending; }

class KeysTest : public StartedWindowTest {
 protected:
  KeysTest() : StartedWindowTest("keys") {
    g_dqUndoHistory.clear();
    g_dqRedoHistory.clear();
    g_mapRedoMoves.clear();
  }
  ~KeysTest() override {
    if (IsCurrentProblemRunning()) StopSolving();
    WaitFor([this] {
      m_Clock.AdvanceMs(100);
      return Idle();
    });
  }
  void Open(const std::string& problems) {
    std::ofstream(m_Folder.Path() / "problems.cp") << "UTF-8\n" << problems;
    StartedWindowTest::Open("problems.cp");
    m_pWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
  }
  BoardView& Board() { return m_pWindow->Board(); }
  TChessboard& Shown() { return *g_pCurrentChessboard.load(); }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&Board(), Qt::LeftButton, {}, from);
    OnMouseMove(to.x(), to.y());
    QTest::mouseRelease(&Board(), Qt::LeftButton, {}, to);
  }
  static QPoint Centre(const TRect& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }
};

// A #2 after White's key: F5 starts Black's defence, which answers on the
// board; the solve item itself stays greyed.
TEST_F(KeysTest, F5WithBlackToMoveFindsBlacksDefence) {
  Open(Problem(1, "#2", "k7/8/2K5/8/8/8/8/7R"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  Drag(At(MakeSquare(2, 5)), At(MakeSquare(1, 5)));  // Kb6
  ASSERT_EQ(Shown().m_nMoves, 2);
  EXPECT_FALSE(m_pWindow->Action(Cmd::Solve)->isEnabled());
  EXPECT_TRUE(m_pWindow->Action(Cmd::BlackDefence)->isEnabled());

  // The analysis may be over before the key's handler returns (the only
  // reply needs no search): what it left tells that it ran, not a look at
  // it while it runs.
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([] { return Idle(); }));
  EXPECT_EQ(GetStatusText().rfind("The only reply", 0), 0u) << GetStatusText();
  EXPECT_EQ(Shown().m_nMoves, 1);  // Black's answer was played
  EXPECT_EQ(Shown().m_Board[MakeSquare(1, 7)], BLACK_KING);  // Kb8, the only move
}

// With White to move F5 is still the solve; with no plies left it is dead.
TEST_F(KeysTest, F5SolvesWithWhiteToMoveAndRestsAtTheEndOfTheLine) {
  Open(Problem(1, "#1", "k7/8/1K6/8/8/8/8/7R"));
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([] { return Idle(); }));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_NE(GetStatusText().find("h8"), std::string::npos) << GetStatusText();
  ASSERT_EQ(Shown().m_nMoves, 0);  // the key was played: mate, nothing left
  EXPECT_FALSE(m_pWindow->Action(Cmd::SolveKey)->isEnabled());
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  EXPECT_FALSE(IsCurrentProblemRunning());
}

// Esc stops a running search; a box open over the window takes its own Esc
// first and leaves the search running.
TEST_F(KeysTest, EscStopsARunningSearchAfterTheOpenBoxIsClosed) {
  Open(Problem(1, "#14", "4k3/8/8/8/8/8/4P3/4K3"));
  QTest::keyClick(m_pWindow->windowHandle(), Qt::Key_Escape);  // nothing runs: nothing happens
  EXPECT_FALSE(IsCurrentProblemRunning());
  m_pWindow->OnCommand(Cmd::Solve);
  ASSERT_TRUE(IsCurrentProblemRunning());

  m_pWindow->OnCommand(Cmd::SelectProblemNumber);
  ASSERT_NE(m_pWindow->ProblemListBox(), nullptr);
  QTest::keyClick(m_pWindow->ProblemListBox(), Qt::Key_Escape);
  EXPECT_EQ(m_pWindow->ProblemListBox(), nullptr);
  EXPECT_TRUE(IsCurrentProblemRunning());

  QTest::keyClick(m_pWindow->windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(IsCurrentProblemRunning());  // the stop has been carried out
  EXPECT_TRUE(WaitFor([this] {
    m_Clock.AdvanceMs(100);  // the engine thread's pauses run on the test's clock
    return Idle();
  }));
  // A stopped run is no answer: never "no solution".
  EXPECT_EQ(GetStatusText().rfind("Stopped at ", 0), 0u) << GetStatusText();
  EXPECT_EQ(&Shown(), g_pCurrentProblem.load()->GetStartChessboard()) << "nothing played";
}

// One Esc stops a running search whatever was opened and closed before and
// wherever that left the keys: the menu bar in its keyboard mode (a menu
// opened by its Alt key or its title and closed by its Esc, the Alt key
// alone), the window deactivated and activated again as a window manager
// hands the focus back (after "No" to the quit question), no widget or
// another child with the focus. The keys go in where the system hands them
// to the window; a menu open takes its Esc first, and the search runs on.
TEST_F(KeysTest, OneEscStopsASearchWhateverWasOpenedAndClosedBefore) {
  Open(Problem(1, "#14", "4k3/8/8/8/8/8/4P3/4K3"));
  const auto closeMenuByEsc = [&] {
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_TRUE(IsCurrentProblemRunning()) << "the menu's Esc stopped the search";
  };
  const auto handBackTheFocus = [this] {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    m_pWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
  };
  QMenuBar* bar = m_pWindow->menuBar();
  const struct {
    const char* m_szBefore;
    std::function<void()> m_fnDo;
    QWidget* m_pFocus;  // where that left the keys
  } cases[] = {
      {"a menu opened by its Alt key and closed by its Esc",
       [&] {
         QTest::keyClick(m_pWindow->windowHandle(), Qt::Key_P, Qt::AltModifier);
         closeMenuByEsc();
       },
       bar},
      {"a menu opened by a click on its title and closed by its Esc",
       [&] {
         const QRect title = bar->actionGeometry(m_pWindow->Menu(TMenu::Problem)->menuAction());
         QTest::mouseClick(m_pWindow->windowHandle(), Qt::LeftButton, {}, bar->mapTo(m_pWindow.get(), title.center()));
         closeMenuByEsc();
       },
       bar},
      {"the Alt key alone", [&] { QTest::keyClick(m_pWindow->windowHandle(), Qt::Key_Alt); }, bar},
      {"No to the quit question",
       [&] {
         m_pWindow->windowHandle()->close();
         ASSERT_TRUE(Shows("Are you sure you want to quit?"));
         handBackTheFocus();
       },
       &Board()},
      {"the window deactivated and activated again", handBackTheFocus, &Board()},
      {"the focus on no widget", [&] { Board().clearFocus(); }, nullptr},
      {"the focus on another child", [&] { m_pWindow->RemainingMovesBox()->setFocus(); },
       m_pWindow->RemainingMovesBox()},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.m_szBefore);
    m_pWindow->OnCommand(Cmd::Solve);
    ASSERT_TRUE(IsCurrentProblemRunning());
    test.m_fnDo();
    ASSERT_TRUE(IsCurrentProblemRunning());
    ASSERT_EQ(QApplication::focusWidget(), test.m_pFocus);
    QTest::keyClick(m_pWindow->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(IsCurrentProblemRunning());
    // The same Esc takes the bar out of its keyboard mode.
    EXPECT_EQ(QApplication::focusWidget(), test.m_pFocus == bar ? &Board() : test.m_pFocus);
    // Whatever the Esc did, the next case starts afresh.
    m_pWindow->OnCommand(Cmd::Stop);
    ASSERT_TRUE(WaitFor([this] {
      m_Clock.AdvanceMs(100);
      return Idle();
    }));
    if (QApplication::focusWidget() == bar) QTest::keyClick(bar, Qt::Key_Escape);
    Board().setFocus();
  }
}

// A figure dragged in the setting mode and dropped anywhere off the board
// goes, and what it was dropped on does not act on the drop.
TEST_F(KeysTest, AFigureDroppedOffTheBoardGoesWhereverItLands) {
  Open(Problem(1, "#2", "4k3/8/8/8/8/8/8/R3K3"));
  ASSERT_FALSE(g_bPlayMode);
  const bool bEnlarged = Board().IsProgressPanelEnlarged();
  const struct {
    const char* m_szName;
    QPoint m_At;
  } drops[] = {
      {"progress panel", Centre(Board().ProgressPanelArea())},
      {"problem number", Centre(Board().ProblemNumberArea())},
      {"description", Centre(Board().DescriptionArea())},
      {"palette", QPoint(430 + 32 * 1 + 5, 40)},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.m_szName);
    const int from = MakeSquare(0, 0);
    Shown().SetSquare(TSquare(from), WHITE_ROOK);
    Drag(At(from), drop.m_At);
    EXPECT_EQ(Shown().m_Board[from], EMPTY);
    EXPECT_EQ(ShownState().m_nSelectedSquare, NO_SQUARE_SELECTED);
    EXPECT_EQ(ShownState().m_nDragOverSquare, NO_SQUARE_SELECTED);
    EXPECT_EQ(Board().IsProgressPanelEnlarged(), bEnlarged);
    EXPECT_EQ(m_pWindow->ProblemListBox(), nullptr);
    EXPECT_EQ(m_pWindow->DescriptionEditor(), nullptr);
    EXPECT_EQ(ShownState().m_nFigureInHand, EMPTY);
  }
  // In play a move dropped on the panel is no move and leaves the panel.
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  Drag(At(MakeSquare(4, 0)), Centre(Board().ProgressPanelArea()));
  EXPECT_EQ(Shown().m_nMoves, 3);
  EXPECT_EQ(ShownState().m_nSelectedSquare, NO_SQUARE_SELECTED);
  EXPECT_EQ(Board().IsProgressPanelEnlarged(), bEnlarged);
}

// The threads of the window's solve: its own choice, which for a problem
// this short is every core on one level whatever the start-up's rule set,
// or the user's.
struct TThreadChoice {
  const char* m_szName;
  bool m_bOfUser;
  uint64_t m_nThreads;
  uint8_t m_nLevels;
};

class EngineKeyTest : public KeysTest, public testing::WithParamInterface<TThreadChoice> {
 protected:
  TScopedSetting<bool, bool> m_OfUser{g_bEngineThreadsOfUser, GetParam().m_bOfUser};
  TScopedSetting<uint64_t, uint64_t> m_Threads{g_nEngineThreads, GetParam().m_nThreads};
  TScopedSetting<uint8_t, uint8_t> m_Levels{g_nMultithreadingLevels, GetParam().m_nLevels};
};

// The key the engine played is a move of the line like any other: Move back
// and the take-back button take back White's mate, Black's defence and the
// key, and a problem left and shown again goes on from where it was left.
// The line is the same whatever the threads; a run on other threads than
// the shown start was made for puts a start made for them in its place.
TEST_P(EngineKeyTest, TheKeyTheEnginePlayedIsTakenBackAndRedoneLikeAnyMove) {
  // A #2 whose defence Black's search has to find (no single reply).
  Open(Problem(1, "#2", "5r2/2P1p3/1K1k2N1/1bN1p1p1/2P1P1pB/6PB/5P2/5r1R") +
       Problem(2, "#1", "k7/8/1K6/8/8/8/8/7R"));
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  const char* const line[] = {"f2-f4", "Rf1:f4", "Rh1-d1"};  // the key, Black's defence, White's mate
  for (const char* move : line) {
    QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
    ASSERT_TRUE(WaitFor([this] {
      m_Clock.AdvanceMs(100);
      return Idle() && !EngineThreadProc_AuxMate_pending && !AnimateSolutionMove_pending;
    }));
    EXPECT_NE(GetStatusText().find(move), std::string::npos) << GetStatusText();
  }
  ASSERT_EQ(Shown().m_nMoves, 0);
  TChessboard* start = CurrentProblem()->GetStartChessboard();
  const TChessboard* afterKey = Shown().m_pParent->m_pParent;
  ASSERT_EQ(afterKey->m_pParent, start);
  const TMove key = afterKey->m_LastMove;
  const TMove mate = Shown().m_LastMove;

  m_pWindow->OnCommand(Cmd::MoveBack);  // the mate
  m_pWindow->OnCommand(Cmd::MoveBack);  // the defence
  EXPECT_EQ(&Shown(), afterKey);
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, QPoint(444, 109));  // the take-back button: the key
  EXPECT_EQ(&Shown(), start);
  const std::vector<TMoveWithText>& redo = g_mapRedoMoves[1];
  ASSERT_EQ(redo.size(), 3u);
  EXPECT_TRUE(redo.back().m_Move.IsSameMove(key));

  m_pWindow->OnCommand(Cmd::RedoMove);  // the key again, then away and back
  m_pWindow->OnCommand(Cmd::NextProblem);
  ASSERT_EQ(CurrentProblem()->GetId(), 2);
  m_pWindow->OnCommand(Cmd::PreviousProblem);
  ASSERT_EQ(CurrentProblem()->GetId(), 1);
  EXPECT_EQ(&Shown(), afterKey);
  m_pWindow->OnCommand(Cmd::RedoMove);
  m_pWindow->OnCommand(Cmd::RedoMove);
  EXPECT_FALSE(Shows("Illegal move"));
  EXPECT_EQ(Shown().m_nMoves, 0);
  EXPECT_TRUE(Shown().m_LastMove.IsSameMove(mate));
}

INSTANTIATE_TEST_SUITE_P(Threads, EngineKeyTest,
                         testing::Values(TThreadChoice{"WindowsOwn", false, 4, 2},
                                         TThreadChoice{"UsersFourOnOneLevel", true, 4, 1}),
                         [](const testing::TestParamInfo<TThreadChoice>& info) { return info.param.m_szName; });

}  // namespace

// A run as the window shows it: one stopped before its end reads as stopped,
// and the progress panel follows the thread the peek icon chooses.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <fstream>

#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "registers/temporary/register_map.h"
#include "support/positions.h"
#include "view/progress_panel.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/main_window.h"
#include "window/window_fixture.h"

namespace {

// Every white move of the queen and the two bishops mates within eight
// moves: the keys come at once, the run for all of them lasts.
constexpr const char* MANY_MATES_IN_8 = "1 #8 AllSolutions\n{\n    Description: mates\n    FEN: 8/3Q4/5k2/8/8/3PB1P1/8/K2B4\n}\n";

bool Idle() { return !IsCurrentProblemRunning() && !g_bEngineThreadProcRunning && !EngineThreadProc_BlackMoves_pending; }

class EngineRunTest : public StartedWindowTest {
 protected:
  EngineRunTest() : StartedWindowTest("engine_run") {}
  ~EngineRunTest() override {
    if (IsCurrentProblemRunning()) StopSolving();
    WaitFor([this] {
      m_Clock.AdvanceMs(100);
      return Idle();
    });
    g_nEngineThreads = m_nSavedThreads;
  }
  // The keys an earlier test's run found for a problem of the same number
  // would read as this run's until it starts: they are forgotten.
  void Open(const std::string& problems) {
    std::ofstream(m_Folder.Path() / "problems.cp") << "UTF-8\n" << problems;
    StartedWindowTest::Open("problems.cp");
    ForgetFoundKeys();
  }
  static void ForgetFoundKeys() { GetFoundSoFarText(TMove{}, std::string(), g_pCurrentProblem.load()->GetId(), nullptr); }
  BoardView& Board() { return m_pWindow->Board(); }
  // Starts the solve with F5 and waits until it shows the peek icon and has
  // found a key: its own start, which follows every thread, is over, and a
  // thread chosen now stays chosen. An earlier run's keys are forgotten
  // first, for they would show before this run's start.
  bool StartPeekableSolve() {
    const int32_t id = g_pCurrentProblem.load()->GetId();
    ForgetFoundKeys();
    QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
    return WaitFor([this, id] {
      Board().repaint();
      return IsCurrentProblemRunning() && !GetFoundSoFarMoves(id).empty() &&
             Board().ThreadPeekArea().right > Board().ThreadPeekArea().left;
    });
  }
  bool WaitUntilIdle() {
    const bool bIdle = WaitFor([this] {
      m_Clock.AdvanceMs(100);  // the engine thread's pauses run on the test's clock
      return Idle();
    });
    // The window's commands follow the run's end, as they have for a user.
    QCoreApplication::processEvents();
    return bIdle;
  }

  uint64_t m_nSavedThreads = g_nEngineThreads.load();
};

// The stop part of the start button ends a run for all solutions after it
// found keys: the status line says it stopped and what it found so far, no
// box claims solutions, and the board keeps the start position.
TEST_F(EngineRunTest, AStoppedRunSaysSoAndPlaysNothing) {
  Open(MANY_MATES_IN_8);
  TProblem& problem = *g_pCurrentProblem.load();
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&problem] { return GetFoundSoFarMoves(problem.GetId()).size() >= 2; }));
  ASSERT_TRUE(IsCurrentProblemRunning());
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, QPoint(8, 480));  // the stop part, left of x = 17
  ASSERT_TRUE(WaitUntilIdle());
  const std::string status = GetStatusText();
  EXPECT_EQ(status.rfind("Stopped at ", 0), 0u) << status;
  EXPECT_NE(status.find(" %: found so far "), std::string::npos) << status;
  EXPECT_EQ(status.find("solution"), std::string::npos) << status;
  for (const TFakePrompts::TShown& shown : m_Prompts.m_vShown)
    EXPECT_EQ(shown.m_sText.find("solution"), std::string::npos) << shown.m_sText;
  EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard()) << "nothing played";
}

// Once the user has stopped a run, the window says so and the close asks
// nothing about it, also while its threads wind down.
TEST_F(EngineRunTest, TheCloseAsksNothingOfARunTheUserStopped) {
  Open(MANY_MATES_IN_8);
  TProblem& problem = *g_pCurrentProblem.load();
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&problem] { return GetFoundSoFarMoves(problem.GetId()).size() >= 2; }));
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, QPoint(8, 480));
  const std::string status = GetStatusText();
  EXPECT_TRUE(status.starts_with("Stopped at ") || status == "Stop pending...") << status;
  EXPECT_TRUE(m_pWindow->close());
  for (const TFakePrompts::TShown& shown : m_Prompts.m_vShown)
    EXPECT_EQ(shown.m_sText.find("pending"), std::string::npos) << shown.m_sText;
  EXPECT_EQ(g_EngineThreads.Count(), 0u);
  g_bWindowClosing = 0;  // the next window opens on a program that runs
  g_bProgramClosing = false;
}

// While a run of several threads goes on, the peek icon's upper half steps
// to the next thread and its lower half back, through "A" (all); a new run
// observes every thread again.
TEST_F(EngineRunTest, ThePeekIconChoosesTheThreadThePanelFollows) {
  g_nEngineThreads = 2;
  Open(MANY_MATES_IN_8);
  ASSERT_TRUE(StartPeekableSolve());
  const TRect peek = Board().ThreadPeekArea();
  const QPoint upper((peek.left + peek.right) / 2, peek.top + 2), lower((peek.left + peek.right) / 2, peek.bottom - 2);
  // How many threads there are to observe changes as the run's pass threads
  // end: the steps that do not depend on it.
  ASSERT_EQ(ShownState().m_nObservedThread, -1);
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, upper);
  EXPECT_EQ(ShownState().m_nObservedThread, 1);
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, lower);
  EXPECT_EQ(ShownState().m_nObservedThread, -1);
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, lower);
  EXPECT_GE(ShownState().m_nObservedThread, 1) << "down from all goes to the last thread";
  EXPECT_TRUE(IsCurrentProblemRunning()) << "the click only chose the thread";

  StopSolving();
  ASSERT_TRUE(WaitUntilIdle());
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([] { return IsCurrentProblemRunning() || g_bEngineThreadProcRunning; }));
  ASSERT_TRUE(WaitFor([] { return ShownState().m_nObservedThread == -1; })) << "the new run observes every thread";
}

// Black's defence after a solve whose panel followed one thread: the
// defence run follows every thread again, for its workers need not be the
// solve's.
TEST_F(EngineRunTest, ADefenceRunAfterAPeekedSolveFollowsEveryThread) {
  g_nEngineThreads = 2;
  Open(MANY_MATES_IN_8);
  ASSERT_TRUE(StartPeekableSolve());
  const TRect peek = Board().ThreadPeekArea();
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, QPoint((peek.left + peek.right) / 2, peek.top + 2));
  ASSERT_EQ(ShownState().m_nObservedThread, 1);
  StopSolving();
  ASSERT_TRUE(WaitUntilIdle());
  ASSERT_EQ(ShownState().m_nObservedThread, 1) << "the stopped solve's choice stands until a run starts";

  TChessboard& shown = *g_pCurrentChessboard.load();
  TChessboard& next = shown.CopyToNextPly();
  TMove kingMove = MakeMove("a1b2");
  ASSERT_NE(next.MakeWhiteMove_Ctl(kingMove), MM_NOTMADE);
  SetCurrentChessboard(&next, false, true);
  m_pWindow->RefreshMenuAndToolbarState();  // as after the user's move
  QTest::keyClick(m_pWindow.get(), Qt::Key_F5);
  ASSERT_GT(EngineThreadProc_BlackMoves_pending, 0) << "Black's defence runs";
  EXPECT_TRUE(WaitFor([] { return ShownState().m_nObservedThread == -1; })) << "the defence run follows every thread";
  StopSolving();
  EXPECT_TRUE(WaitUntilIdle());
}

}  // namespace

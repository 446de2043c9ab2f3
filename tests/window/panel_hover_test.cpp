// The progress panel's line under the pointer: the board previews the
// position after the hovered move, the panel's menu opens on a move and its
// commands work on that move; and the status line of positions set up or
// played by hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <fstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "view/progress_panel.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/commands/edit_commands.h"
#include "window/commands/navigation.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"
#include "window/window_fixture.h"

namespace {

constexpr int A1 = MakeSquare(0, 0), A7 = MakeSquare(0, 6), E8 = MakeSquare(4, 7), F8 = MakeSquare(5, 7),
              B7 = MakeSquare(1, 6), H1 = MakeSquare(7, 0), H7 = MakeSquare(7, 6);

class PanelHoverTest : public StartedWindowTest {
 protected:
  PanelHoverTest() : StartedWindowTest("panel_hover") {}
  ~PanelHoverTest() override {
    g_bEnableManualEngineControl = 0;
    RememberPanelMenuLine(std::nullopt);
    SetProgressPanelClock(nullptr);
  }

  void Open(const std::string& stipulation, const std::string& fen) {
    std::ofstream(m_Folder.Path() / "problems.cp")
        << "UTF-8\n1 " << stipulation << "\n{\n    Description: panel\n    FEN: " << fen << "\n}\n";
    StartedWindowTest::Open("problems.cp");
    SetProgressPanelClock(&m_Clock);
    ResetProgressPanelReports();
  }
  BoardView& Board() { return m_pWindow->Board(); }
  TChessboard& Shown() { return *g_pCurrentChessboard.load(); }
  void Drag(int from, int to) {
    QTest::mousePress(&Board(), Qt::LeftButton, {}, At(from));
    OnMouseMove(At(to).x(), At(to).y());
    QTest::mouseRelease(&Board(), Qt::LeftButton, {}, At(to));
  }
  void MoveMouse(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), Board().mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&Board(), &move);
  }
  // The search reports the line down to the shown position; the panel is
  // painted with it.
  void ReportShownLine() {
    m_Clock.AdvanceMs(PANEL_REPORT_INTERVAL_MS);
    OnCurrentLine(&Shown(), nullptr, nullptr);
    Board().repaint();
  }
  // A point of the panel over the move of the line with that index.
  std::optional<QPoint> PointOverMove(int index) {
    const TRect panel = Board().ProgressPanelArea();
    std::optional<QPoint> found;
    for (int y = panel.top; y <= panel.bottom && !found; y += 3)
      for (int x = panel.left; x < panel.right && !found; x += 2)
        if (OnProgressPanelHover(x, y) || HoveredMovePreview().m_nIndex >= 0)
          if (HoveredMovePreview().m_nIndex == index) found = QPoint(x, y);
    OnProgressPanelHover(-1, -1);
    return found;
  }
  // Ra1-a7, Ke8-f8, Ra7-b7: the line Ra7 Kf8 is reported from the last.
  void PlayThreeMovesAndReport() {
    m_pWindow->OnCommand(Cmd::ToggleSettingMode);
    ASSERT_TRUE(g_bPlayMode);
    Drag(A1, A7);
    Drag(E8, F8);
    Drag(A7, B7);
    ASSERT_EQ(Shown().m_nMoves, 2);
    ReportShownLine();
    ASSERT_EQ(GetProgressPanel().m_vLine.size(), 2u);
  }
};

TEST_F(PanelHoverTest, TheHoveredMoveIsPreviewedUntilThePointerLeavesOrTheLineEndsBeforeIt) {
  Open("#3", "4k3/8/8/8/8/8/8/R3K3");
  PlayThreeMovesAndReport();
  const std::optional<QPoint> overRook = PointOverMove(0), overKing = PointOverMove(1);
  ASSERT_TRUE(overRook && overKing);

  MoveMouse(*overRook);
  TMovePreview preview = HoveredMovePreview();
  EXPECT_EQ(preview.m_nIndex, 0);
  EXPECT_EQ(preview.m_aSquares[A7], WHITE_ROOK);  // after Ra7, not the shown Rb7
  EXPECT_EQ(preview.m_aSquares[E8], BLACK_KING);
  EXPECT_EQ(Shown().m_Board[B7], WHITE_ROOK);
  MoveMouse(*overKing);
  preview = HoveredMovePreview();
  EXPECT_EQ(preview.m_nIndex, 1);
  EXPECT_EQ(preview.m_aSquares[F8], BLACK_KING);

  MoveMouse(At(E8));  // over the board: the hover ends
  EXPECT_FALSE(HoveredMovePreview().IsActive());

  MoveMouse(*overKing);
  StepBackDisplayedPosition(true, false);  // the line reported next ends before the hovered move
  ReportShownLine();
  EXPECT_EQ(GetProgressPanel().m_vLine.size(), 1u);
  EXPECT_FALSE(HoveredMovePreview().IsActive());

  MoveMouse(*overRook);
  SetStatusText("Status");  // the panel no longer shows the line
  EXPECT_FALSE(HoveredMovePreview().IsActive());
}

TEST_F(PanelHoverTest, ThePanelMenuOpensOnAMoveAndItsCommandsWorkOnThatMove) {
  Open("#3", "4k3/8/8/8/8/8/8/R3K3");
  g_bEnableManualEngineControl = 1;
  PlayThreeMovesAndReport();
  const std::optional<QPoint> overRook = PointOverMove(0), overKing = PointOverMove(1);
  ASSERT_TRUE(overRook && overKing);
  QMenu* menu = m_pWindow->Menu(TMenu::ProgressPanel);

  // Away from the moves the panel opens no menu.
  const TRect panel = Board().ProgressPanelArea();
  QTest::mousePress(&Board(), Qt::RightButton, {}, QPoint(panel.right - 2, panel.bottom - 1));
  EXPECT_FALSE(menu->isVisible());
  EXPECT_FALSE(PanelMenuLine());

  MoveMouse(*overRook);
  QTest::mousePress(&Board(), Qt::RightButton, {}, *overRook);
  ASSERT_TRUE(PanelMenuLine());
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(PanelMenuLine()->m_nPliesLeft, 5);
  EXPECT_EQ(PanelMenuLine()->m_nDepth, 1);
  // The first move of the line keeps its place in the order.
  EXPECT_FALSE(m_pWindow->Action(Cmd::RedirectSwap)->isEnabled());
  EXPECT_FALSE(m_pWindow->Action(Cmd::RedirectToEnd)->isEnabled());
  EXPECT_TRUE(m_pWindow->Action(Cmd::RedirectNext)->isEnabled());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&Board(), &leave);  // the menu opening over the view keeps the hover
  EXPECT_TRUE(HoveredMovePreview().IsActive());
  menu->hide();
  QApplication::sendEvent(&Board(), &leave);  // the pointer leaving the window ends it
  EXPECT_FALSE(HoveredMovePreview().IsActive());
  // The menu's move stays when the hover has gone.

  m_pWindow->OnCommand(Cmd::PanelCopyFen);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "4k3/R7/8/8/8/8/8/4K3");
  m_pWindow->OnCommand(Cmd::PanelCopyProblem);
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("After 1* move(s): panel"), std::string::npos)
      << QGuiApplication::clipboard()->text().toStdString();

  MoveMouse(*overKing);
  QTest::mousePress(&Board(), Qt::RightButton, {}, *overKing);
  menu->hide();
  EXPECT_TRUE(m_pWindow->Action(Cmd::RedirectSwap)->isEnabled());
  SetCurrentProblemRunning(true);
  m_pWindow->OnCommand(Cmd::RedirectSkip5);
  const TSolvingState state = CurrentProblem()->GetSolvingState();
  EXPECT_EQ(state.m_nState, SOLVING_REDIRECT);
  EXPECT_EQ(state.m_shOwner, PanelMenuLine()->m_shWorkerId);
  EXPECT_EQ(CurrentProblem()->m_shRedirectMoves, 4);  // Black's move, with 4 plies left
  EXPECT_EQ(CurrentProblem()->m_nRedirectAction, 5);
  SetCurrentProblemRunning(false);
  CurrentProblem()->SetSolvingState(SOLVING_RUN, SOLVING_OWNER_ALL);

  // The keys copy the hovered move: its placement, never a full FEN.
  ReportShownLine();  // the redirect put the panel into its status mode
  MoveMouse(*overKing);
  m_pWindow->OnCommand(Cmd::CopyFen);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "5k2/R7/8/8/8/8/8/4K3");
  m_pWindow->OnCommand(Cmd::CopyFullFen);
  ASSERT_FALSE(m_Prompts.m_vShown.empty());
  EXPECT_EQ(m_Prompts.m_vShown.back().m_sText, "FEN code is unavailable");
  // The identifier of the hovered position, which has no FEN of its own.
  m_pWindow->OnCommand(Cmd::PositionId);
  const std::string id = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_EQ(id.rfind(" Id: ", 0), 0u) << id;
  EXPECT_EQ(id.find("FEN"), std::string::npos) << id;
}

TEST_F(PanelHoverTest, TheHoveredMovesPlyListsItsMovesFromTheLastReportingSearch) {
  Open("#3", "4k3/8/8/8/8/8/8/R3K3");
  PlayThreeMovesAndReport();
  const std::optional<QPoint> overRook = PointOverMove(0);
  ASSERT_TRUE(overRook);
  MoveMouse(*overRook);
  EXPECT_FALSE(HoveredPlyMoveList());  // no search lists the moves of that ply

  // The search lists three moves of Ra7's ply, five plies before the end,
  // and has done one of them.
  TMove moves[3] = {{TSquare(A1), TSquare(A7), 0, 0}, {TSquare(A1), TSquare(B7), 0, 0}, {TSquare(A1), TSquare(H1), 0, 0}};
  TSearchData& search = *Shown().m_pSearchData;
  search.m_apMoveList[5] = moves;
  search.m_aMoveCount[5] = 3;
  search.m_aCurMoveIndex[5] = 1;
  search.m_aCurMoveIndex2[5] = 1;
  EXPECT_FALSE(HoveredPlyMoveList());  // not while the search does not run
  SetCurrentProblemRunning(true);
  const std::optional<TPlyMoveList> list = HoveredPlyMoveList();
  SetCurrentProblemRunning(false);
  search.m_apMoveList[5] = nullptr;
  ASSERT_TRUE(list);
  ASSERT_EQ(list->m_vMoves.size(), 3u);
  EXPECT_TRUE(list->m_vMoves[2].IsSameMove(moves[2]));
  EXPECT_EQ(PlyMoveState(0, *list), TPlyMoveState::Done);
  EXPECT_EQ(PlyMoveState(1, *list), TPlyMoveState::Searched);
  EXPECT_EQ(PlyMoveState(2, *list), TPlyMoveState::Ahead);
}

TEST(PlyMoveList, RowsBetweenTheMovesDoneAndTheOneSearchedAreMarked) {
  const TPlyMoveList list{.m_vMoves = std::vector<TMove>(6), .m_nMovesDone = 2, .m_nSearchedIndex = 4};
  const TPlyMoveState expected[] = {TPlyMoveState::Done,    TPlyMoveState::Done,    TPlyMoveState::Between,
                                    TPlyMoveState::Between, TPlyMoveState::Between, TPlyMoveState::Ahead};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(PlyMoveState(row, list), expected[row]) << row;
  // An index beyond the list (255: none searched) marks the first row only.
  const TPlyMoveList idle{.m_vMoves = std::vector<TMove>(3), .m_nMovesDone = 0, .m_nSearchedIndex = 255};
  EXPECT_EQ(PlyMoveState(0, idle), TPlyMoveState::Between);
  EXPECT_EQ(PlyMoveState(1, idle), TPlyMoveState::Ahead);
}

TEST(PanelLine, TheOrderOfItsMovesMayChangeBelowTheFirstMoveAndOutsideTheScheduledWhiteMoves) {
  struct TCase {
    uint16_t m_nDepth;
    uint8_t m_nSchedulerLevels;
    bool m_bReorderable;
  } cases[] = {{1, 0, false}, {2, 0, true}, {3, 0, true}, {3, 1, false}, {5, 1, true},
               {5, 2, false}, {7, 2, true}, {4, 2, true}};
  for (const TCase& c : cases)
    EXPECT_EQ(MayReorderPanelLine({.m_nDepth = c.m_nDepth}, c.m_nSchedulerLevels), c.m_bReorderable)
        << c.m_nDepth << " plies deep, " << int(c.m_nSchedulerLevels) << " scheduler levels";
}

TEST_F(PanelHoverTest, PositionsSetUpByHandShowTheirMenOnTheStatusLine) {
  Open("#3", "4k3/8/8/8/8/8/8/R3K3");
  ASSERT_FALSE(g_bPlayMode);
  QTest::mousePress(&Board(), Qt::RightButton, {}, At(A1));  // the rook goes
  EXPECT_EQ(GetStatusText(), "1+1");
  ShownState().m_nFigureInHand = WHITE_QUEEN;
  QTest::mouseClick(&Board(), Qt::LeftButton, {}, At(H1));  // a queen from the hand
  EXPECT_EQ(GetStatusText(), "2+1");
  Drag(H1, H7);
  EXPECT_EQ(GetStatusText(), "2+1");
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);  // into play: the status line empties
  EXPECT_EQ(GetStatusText(), "");
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);  // back into the setting mode
  EXPECT_EQ(GetStatusText(), "2+1");
}

TEST_F(PanelHoverTest, ALastMoveThatDoesNotMateSaysSoAndNamesTheReplies) {
  Open("#1", "k7/8/1K6/8/8/8/8/7R");
  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  Drag(H1, H7);  // Rh7: no check, no mate
  EXPECT_EQ(GetStatusText(), "Last move, no mate. ");
  StepBackDisplayedPosition(true, false);
  Drag(H1, A1);  // Ra1+: the king escapes to b8
  EXPECT_EQ(GetStatusText().rfind("Last move, no mate. Defence: ", 0), 0u) << GetStatusText();
  StepBackDisplayedPosition(true, false);
  RedoMove(false);
  EXPECT_EQ(GetStatusText().rfind("Last move, no mate. Defence: ", 0), 0u) << GetStatusText();
}

}  // namespace

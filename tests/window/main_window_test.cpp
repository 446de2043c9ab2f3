#include "window/main_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/temporary_register.h"
#include "support/positions.h"
#include "view/shown_state.h"
#include "view/startup_checks.h"
#include "view/view_state.h"
#include "window/application.h"
#include "window/board/board_frame.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/board/pictures.h"
#include "window/loader.h"
#include "window/ui_bridge.h"
#include "window/window_fixture.h"

namespace {

constexpr int WAIT_LIMIT_MS = 10000;

// A started window on a folder of its own.
class WindowTest : public StartedWindowTest {
 protected:
  explicit WindowTest(const char* name = "main") : StartedWindowTest(name) {}
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(m_Folder.Path() / name) << text; }
  QImage Grab() { return m_pWindow->Board().grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

const char* const ROOK_AND_KNIGHT =
    "UTF-8\n7 #2\n{\n    Description: corners\n    FEN: 7n/8/8/8/8/4k3/8/R3K3\n}\n";

QRect Area(const TRect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }

QImage Tile(TFigureCode figure, int square) {
  return FigurePicture(figure, SquareColour(square)).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST_F(WindowTest, OpensOnTheFirstProblemOfTheFile) {
  std::filesystem::copy_file(CORVANEL_SAMPLE_PROBLEMS, m_Folder.Path() / "sample_problems.cp");
  Open("sample_problems.cp");
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), g_ProblemFile.m_mapProblems.begin()->first);
  EXPECT_EQ(g_pCurrentChessboard.load(), CurrentProblem()->GetStartChessboard());
  EXPECT_TRUE(g_bWindowReady);
  EXPECT_EQ(GetStatusText().rfind("Number of chess problems in this file: ", 0), 0u) << GetStatusText();
  EXPECT_EQ(g_ProblemFile.m_wsFileName, "sample_problems.cp");
  EXPECT_EQ(g_ProblemFile.m_wsFolder, ".");  // a bare file name is watched in the current folder
  EXPECT_NE(g_ProblemFile.m_pChangeWatch, nullptr);
}

TEST_F(WindowTest, AMissingFileOfTheCommandLineIsReportedAndNotCreated) {
  Open("missing.cp");
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sCaption, "An error occurred");
  EXPECT_NE(m_Prompts.m_vShown[0].m_sText.find("missing.cp"), std::string::npos) << m_Prompts.m_vShown[0].m_sText;
  EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "missing.cp"));
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), 1);
  const TChessboard& shown = *g_pCurrentChessboard.load();
  EXPECT_EQ(shown.m_Board[MakeSquare(4, 0)], WHITE_KING);
  EXPECT_EQ(shown.m_Board[MakeSquare(4, 7)], BLACK_KING);
}

TEST_F(WindowTest, AMissingDefaultFileIsCreated) {
  Open("");
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() / "myChessProblems.cp"));
  EXPECT_NE(CurrentProblem(), nullptr);
}

// Only the start without a file creates the default file; the menu's Open
// default file opens it as any file, so a missing one is an error that
// names it, creates nothing and keeps the open file.
TEST_F(WindowTest, OpenDefaultFileFromTheMenuCreatesNoMissingFile) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  ASSERT_TRUE(m_Prompts.m_vShown.empty());
  m_pWindow->OnCommand(Cmd::OpenDefaultFile);
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sCaption, "An error occurred");
  EXPECT_NE(m_Prompts.m_vShown[0].m_sText.find("myChessProblems.cp"), std::string::npos) << m_Prompts.m_vShown[0].m_sText;
  EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "myChessProblems.cp"));
  EXPECT_EQ(GetStatusText(), "Error opening file");
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), 7);
  // Once there, it opens.
  WriteFile("myChessProblems.cp", "UTF-8\n3 #2\n{\n    FEN: 4k3/8/8/8/8/8/8/R3K3\n}\n");
  m_pWindow->OnCommand(Cmd::OpenDefaultFile);
  EXPECT_EQ(m_Prompts.m_vShown.size(), 1u);
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), 3);
}

TEST_F(WindowTest, BoardTilesFollowTheViewDirection) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  g_bPlayMode = true;  // the setting mode frames the board
  const int a1 = MakeSquare(0, 0), h8 = MakeSquare(7, 7);
  QImage image = Grab();
  EXPECT_EQ(image.copy(0, 380, 50, 50), Tile(WHITE_ROOK, a1));
  EXPECT_EQ(image.copy(350, 30, 50, 50), Tile(BLACK_KNIGHT, h8));
  ShownState().m_bBoardFlipped = true;
  image = Grab();
  ShownState().m_bBoardFlipped = false;
  EXPECT_EQ(image.copy(350, 30, 50, 50), Tile(WHITE_ROOK, a1));
  EXPECT_EQ(image.copy(0, 380, 50, 50), Tile(BLACK_KNIGHT, h8));
}

TEST_F(WindowTest, FlaggedCodesDrawAsTheirFigureOnlyForTheBlackPawn) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  TChessboard& shown = *g_pCurrentChessboard.load();
  TFigureCode squares[64];
  std::copy(shown.m_Board.begin(), shown.m_Board.end(), squares);
  const int b3 = MakeSquare(1, 2), c3 = MakeSquare(2, 2);
  squares[b3] = 0xA2;
  squares[c3] = WHITE_PAWN | 0x20;
  shown.SetSquares(squares);
  const QImage image = Grab();
  const TPoint b3Origin = SquareOrigin(b3, false), c3Origin = SquareOrigin(c3, false);
  EXPECT_EQ(image.copy(b3Origin.x, b3Origin.y, 50, 50), Tile(BLACK_PAWN, b3));
  EXPECT_EQ(image.copy(c3Origin.x, c3Origin.y, 50, 50), Tile(EMPTY, c3));
}

TEST_F(WindowTest, EnlargedPanelHeightFollowsThePliesAndTogglesBack) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  BoardView& board = m_pWindow->Board();
  EXPECT_EQ(board.height(), BOARD_VIEW_HEIGHT + 82);  // opened enlarged; #2: 3 plies
  CurrentProblem()->GetStartChessboard()->m_nRootMoves = 99;
  EXPECT_TRUE(m_pWindow->UpdateMainWindowHeight(false));
  EXPECT_EQ(board.height(), BOARD_VIEW_HEIGHT + 152);
  EXPECT_TRUE(m_pWindow->UpdateMainWindowHeight(true));
  EXPECT_EQ(board.height(), BOARD_VIEW_HEIGHT);
  EXPECT_FALSE(m_pWindow->UpdateMainWindowHeight(false));
  EXPECT_TRUE(m_pWindow->UpdateMainWindowHeight(true));
  EXPECT_EQ(board.height(), BOARD_VIEW_HEIGHT + 152);
}

// The window takes any size: the whole layout zooms with it; its pictures
// are drawn for the device pixels they cover (a square shows its figure's
// picture pixel for pixel, not a blown-up copy); the mouse and the boxes over
// the layout speak the layout's pixels; and the window fits itself around
// the layout again when the panel shrinks.
TEST_F(WindowTest, TheWholeLayoutZoomsWithTheWindow) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  BoardView& board = m_pWindow->Board();
  const QSize layout = board.LayoutSize();
  const QSize menu = m_pWindow->size() - m_pWindow->centralWidget()->size();
  m_pWindow->resize(layout * 2 + menu);
  ASSERT_TRUE(WaitFor([&] { return board.Zoom() == 2.0; }));
  EXPECT_EQ(board.size(), layout * 2);

  const int a1 = MakeSquare(0, 0), a2 = MakeSquare(0, 1);
  const QImage image = Grab();
  const QImage rook = Tile(WHITE_ROOK, a1);
  ASSERT_EQ(rook.size(), QSize(100, 100));
  const TPoint origin = SquareOrigin(a1, false);
  // Inside the setting mode's frame round the board.
  EXPECT_EQ(image.copy(origin.x * 2 + 4, origin.y * 2 + 4, 92, 92), rook.copy(4, 4, 92, 92));

  m_pWindow->OnCommand(Cmd::ToggleSettingMode);
  ASSERT_TRUE(g_bPlayMode);
  QTest::mousePress(&board, Qt::LeftButton, {}, At(a1) * 2);
  OnMouseMove(At(a2).x(), At(a2).y());
  QTest::mouseRelease(&board, Qt::LeftButton, {}, At(a2) * 2);
  EXPECT_EQ(g_pCurrentChessboard.load()->m_Board[a2], WHITE_ROOK);

  QLineEdit box(&board);
  const QFont font = box.font();
  board.PlaceOverLayout(&box, QRect(10, 20, 100, 24));
  EXPECT_EQ(box.geometry(), QRect(20, 40, 200, 48));
  board.SetZoom(1.0);
  EXPECT_EQ(box.geometry(), QRect(10, 20, 100, 24));
  EXPECT_EQ(box.font(), font);
  board.SetZoom(2.0);

  ASSERT_TRUE(board.IsProgressPanelEnlarged());
  m_pWindow->UpdateMainWindowHeight(true);
  EXPECT_EQ(board.LayoutSize(), QSize(BOARD_VIEW_WIDTH, BOARD_VIEW_HEIGHT));
  EXPECT_TRUE(WaitFor([&] { return m_pWindow->size() == board.LayoutSize() * 2 + menu; }));
}

// The zoom at which a layout fits a room: the tighter side decides, within
// bounds that keep the layout usable.
TEST(BoardZoom, TheTighterSideDecidesWithinBounds) {
  struct TCase {
    QSize m_Room;
    double m_dZoom;
  };
  const TCase cases[] = {{{640, 592}, 1.0},   {{1280, 1184}, 2.0},    {{1280, 592}, 1.0},   {{960, 1184}, 1.5},
                         {{320, 1000}, 0.5},  {{10, 10}, MIN_BOARD_ZOOM}, {{9000, 9000}, MAX_BOARD_ZOOM},
                         {{0, 500}, 1.0}};
  for (const TCase& c : cases)
    EXPECT_DOUBLE_EQ(FitZoom(QSize(640, 592), c.m_Room), c.m_dZoom) << c.m_Room.width() << "x" << c.m_Room.height();
}

// The main window on the work area: the board zooms down until the window,
// its menu bar and the window manager's frame fit, and the frame moves onto
// the work area. A fit that left the frame out made a window as tall as a
// screen of 768 pixels at scale 2, whose status band the title bar pushed
// off the screen.
TEST(BoardZoom, TheWindowAndItsFrameFitTheWorkArea) {
  struct TCase {
    const char* m_szName;
    QRect m_Work;
    QMargins m_Frame;
    double m_dZoom;
    int m_nMinimumWidth;
    QPoint m_At;
    QSize m_Size;
    QPoint m_Placed;
  };
  const TCase cases[] = {
      {"1366x768 at scale 2, title bar and edges", {0, 0, 683, 384}, {1, 10, 1, 3}, 1.0, 0, {0, 0}, {379, 371}, {0, 0}},
      {"1366x768, a title bar of 40", {0, 0, 1366, 768}, {0, 40, 0, 0}, 1.5, 0, {0, 0}, {765, 728}, {0, 0}},
      {"the zoom is never raised", {0, 0, 1366, 768}, {1, 10, 1, 3}, 0.5, 0, {5, 5}, {320, 316}, {5, 5}},
      {"off the right and bottom edges", {0, 0, 683, 384}, {1, 20, 1, 3}, 0.5, 0, {400, 100}, {320, 316}, {361, 45}},
      {"below a panel at the top", {0, 30, 1366, 738}, {}, 1.0, 0, {0, 0}, {640, 612}, {0, 30}},
      {"as wide as the menu bar", {0, 0, 683, 384}, {}, 0.5, 524, {0, 0}, {524, 316}, {0, 0}},
      {"too small a screen keeps the title bar", {0, 0, 200, 150}, {}, 1.0, 0, {0, 0}, {160, 168}, {0, 0}},
  };
  for (const TCase& c : cases) {
    const TWindowPlace place = PlaceMainWindow({.m_Work = c.m_Work,
                                                .m_Frame = c.m_Frame,
                                                .m_Layout = QSize(640, 592),
                                                .m_nMenuHeight = 20,
                                                .m_nMinimumWidth = c.m_nMinimumWidth,
                                                .m_dZoom = c.m_dZoom,
                                                .m_FrameTopLeft = c.m_At});
    EXPECT_EQ(place.m_Size, c.m_Size) << c.m_szName;
    EXPECT_EQ(place.m_FrameTopLeft, c.m_Placed) << c.m_szName;
  }
}

TEST_F(WindowTest, WithoutATrayTheWindowStaysAndSaysSo) {
  Open("");
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());  // offscreen
  EXPECT_FALSE(m_pWindow->SetTrayIcon());
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "Unable to Set Tray Icon");
  EXPECT_TRUE(m_pWindow->isVisible());
}

TEST_F(WindowTest, CancellingTheResumeOfAnInterruptedAnalysisKeepsItsRegisterAsBackup) {
  const auto folder = m_Folder.Path() / "SavedTmpRegisterData";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "AutoSave.tmpReg") << "register";
  std::ofstream(folder / "AutoSave.cp") << ROOK_AND_KNIGHT;
  std::ofstream(folder / "AutoSave.tmpReg.ini") << "[AutoSave]\nProcessId=" << GetOwnProcessId() << "\n";
  m_Prompts.m_Answers.push_back(TMessageAnswer::Cancel);
  OfferInterruptedAnalysis();
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_Buttons, TMessageButtons::YesNoCancel);
  EXPECT_FALSE(g_bResumeInterruptedAnalysis);
  EXPECT_FALSE(std::filesystem::exists(folder / "AutoSave.tmpReg"));
  EXPECT_TRUE(std::filesystem::exists(folder / "AutoSave.tmpReg.BAK"));
}

TEST_F(WindowTest, ReloadingAnEmptiedFileKeepsTheProblemsAndMarksTheChange) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  WriteFile("corners.cp", "");
  m_pWindow->ReloadOpenProblemFile();
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "File cannot be empty.");
  EXPECT_EQ(g_ProblemFile.GetProblemCount(), 1u);
  EXPECT_EQ(g_ProblemFile.m_wsFileName, "corners.cp");
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), 7);
  EXPECT_TRUE(IsCurrentProblemChanged());
}

TEST_F(WindowTest, AnOutsideChangeIsOfferedOnlyOnceNoSearchRuns) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  EngineThreadProc_AuxMate_pending = 1;
  std::filesystem::last_write_time(m_Folder.Path() / "corners.cp",
                                   std::filesystem::last_write_time(m_Folder.Path() / "corners.cp") - std::chrono::hours(1));
  WriteFile("other.txt", "x");
  ASSERT_TRUE(WaitFor([] { return g_ProblemFile.m_pChangeWatch->IsSignalled(); }));
  m_pWindow->PollOpenFileChange();
  EXPECT_TRUE(m_Prompts.m_vShown.empty());
  EngineThreadProc_AuxMate_pending = 0;
  m_pWindow->PollOpenFileChange();
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_Buttons, TMessageButtons::YesNo);
  EXPECT_NE(m_Prompts.m_vShown[0].m_sText.find("Do you want to reload the file?"), std::string::npos);
  m_pWindow->PollOpenFileChange();  // the change was taken
  EXPECT_EQ(m_Prompts.m_vShown.size(), 1u);
}

TEST_F(WindowTest, AnEngineThreadsQuestionIsAnsweredWhileTheWindowWaits) {
  Open("");
  m_Prompts.m_Answers.push_back(TMessageAnswer::Yes);
  std::atomic<bool> bAnswered{false};
  TMessageAnswer answer = TMessageAnswer::Cancel;
  std::thread engine([&] {
    answer = CurrentHost().MessageBox("Question", "Go on?", TMessageButtons::YesNo, TMessageAnswer::No);
    bAnswered = true;
  });
  // The window's thread waits as StopSolving does: pumping its events.
  QElapsedTimer timer;
  timer.start();
  while (!bAnswered && timer.elapsed() < WAIT_LIMIT_MS) CurrentHost().PumpWindowMessages();
  engine.join();
  EXPECT_TRUE(bAnswered);
  EXPECT_EQ(answer, TMessageAnswer::Yes);
}

TEST_F(WindowTest, ABurstOfRedrawsFromManyThreadsCostsFewPaints) {
  Open("");
  ASSERT_TRUE(WaitFor([] { return true; }));
  QCoreApplication::processEvents();
  const int before = m_pWindow->Board().PaintCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 125; ++i) CurrentHost().Redraw(i % 2 ? TRedrawArea::Window : TRedrawArea::ProgressPanel);
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  const int paints = m_pWindow->Board().PaintCount() - before;
  EXPECT_GE(paints, 1);
  EXPECT_LE(paints, 3);
}

// The check runs before the settings are loaded, as at the program's start:
// it reads the key from options.ini itself.
TEST_F(WindowTest, SecondInstanceWarnsAsTheSettingsFileSays) {
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_Folder.Path().string()));
  ASSERT_TRUE(TakeInstanceLock(InstanceLockPath()));  // the first instance
  struct TCase {
    const char* line;
    bool bBox;
    bool bStatusLine;
    const char* caption;  // of the box, in the language the window then speaks
  };
  const TCase cases[] = {
      {"WarnAboutSecondInstanceOfProgram=0\n", false, false, ""},
      {"WarnAboutSecondInstanceOfProgram=1\n", false, true, ""},
      {"WarnAboutSecondInstanceOfProgram=2\n", true, false, "Information"},
      {"WarnAboutSecondInstanceOfProgram=300\n", true, false, "Information"},  // its low byte, 44
      {"WarnAboutSecondInstanceOfProgram=0\nWarnAboutSecondInstanceOfProgram=2\n", false, false, ""},  // the first
      {"", true, false, "Information"},  // the defaults: the box, in English
      {"LanguageId=0\n", true, false, "Informacja"},
      {"LanguageId=2\n", true, false, "Інформація"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.line);
    std::ofstream("options.ini") << "[chess]\nLichessLevels=-1\n" << test.line;
    g_nWarnAboutSecondInstanceOfProgram = 2;  // a fresh program's value before the settings are read
    m_Prompts.m_vShown.clear();
    CheckSecondInstance();
    const size_t boxes = m_Prompts.m_vShown.size();
    LoadOptions();
    EXPECT_TRUE(g_bSecondInstance);
    ASSERT_EQ(boxes, test.bBox ? 1u : 0u);
    if (test.bBox) {
      EXPECT_EQ(m_Prompts.m_vShown[0].m_sCaption, test.caption);
      EXPECT_EQ(m_Prompts.m_vShown[0].m_sCaption, InformationCaption()) << "the window's language";
    }
    EXPECT_EQ(FileInfoText().starts_with("WARNING: This is not the first instance of the program running.\n"),
              test.bStatusLine);
  }
  g_bSecondInstance = false;
  std::ofstream("options.ini") << "[chess]\nLichessLevels=-1\n";
  LoadOptions();
}

TEST_F(WindowTest, SolvingFromTheWindowReportsThroughTheHost) {
  std::filesystem::copy_file(CORVANEL_SAMPLE_PROBLEMS, m_Folder.Path() / "sample_problems.cp");
  Open("sample_problems.cp");
  StartSolving(false, 0);
  ASSERT_TRUE(WaitFor([] { return !IsCurrentProblemRunning() && !g_bEngineThreadProcRunning; }));
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_NE(GetStatusText().find("Bd1-h5"), std::string::npos) << GetStatusText();  // the keys of sample 1
}

// A solve started while the last run still plays its key on the board,
// through the window's thread: the new run waits for it instead of holding
// that thread (the window froze when a solve followed a stop) or taking the
// position from under the key move.
TEST_F(WindowTest, ASolveStartedWhileTheLastRunPlaysItsKeyWaitsForIt) {
  WriteFile("two.cp", "UTF-8\n1 #2\n{\n    FEN: 3k1K2/8/8/1B6/8/2Q5/8/8\n}\n");
  Open("two.cp");
  TProblem& problem = *CurrentProblem();
  StartSolving(false, BRUTE_FORCE_OFF);
  ASSERT_TRUE(WaitFor([] { return !IsCurrentProblemRunning(); }));  // the key is being played
  StartSolving(false, BRUTE_FORCE_OFF);
  const TChessboard* shown = g_pCurrentChessboard.load();
  EXPECT_EQ(shown->m_pParent, problem.GetStartChessboard());
  EXPECT_TRUE(shown->m_LastMove.IsSameMove(MakeMove("f8g7")));
  EXPECT_EQ(g_EngineThreads.Count(), 1u) << "the last run's thread has ended; Black's defence runs";
  ASSERT_TRUE(WaitFor([] { return g_EngineThreads.JoinEnded() == 0; }));
  g_EngineThreads.JoinAll();
}

// An engine thread builds the shown start position anew for another thread
// count, as a run does that changes its threads, while the window paints and
// sizes itself: the window reads no freed board and then shows the new one.
TEST_F(WindowTest, TheWindowPaintsThroughRebuildsOfTheShownStartPosition) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  g_bPlayMode = true;
  TProblem& problem = *CurrentProblem();
  BoardView& board = m_pWindow->Board();
  board.SetProgressPanelEnlarged(true);
  std::atomic<bool> bDone{false};
  std::atomic<int> stale{0};  // preparations that left a freed board shown
  std::thread engine([&] {
    for (int i = 0; i < 40; ++i) {
      problem.PrepareForSolving(i % 2 ? 2 : 1);
      if (g_pCurrentChessboard.load() != problem.GetStartChessboard()) ++stale;
    }
    bDone = true;
  });
  while (!bDone) {
    board.UpdateHeight();
    Grab();
  }
  engine.join();
  board.SetProgressPanelEnlarged(false);
  EXPECT_EQ(stale, 0);
  EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard());
  EXPECT_EQ(Grab().copy(0, 380, 50, 50), Tile(WHITE_ROOK, MakeSquare(0, 0)));
}

// A paint holds the status lock only while it copies the progress panel,
// and draws while an engine thread holds the lock of the shown board: the
// board then keeps the squares painted last.
TEST_F(WindowTest, APaintWaitsForNoEngineLock) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  g_bPlayMode = true;
  BoardView& board = m_pWindow->Board();
  Grab();
  bool bStatusLockFree = false;
  const QMetaObject::Connection connection = QObject::connect(&board, &BoardView::painted, [&bStatusLockFree] {
    std::thread([&bStatusLockFree] {
      if (!g_csStatusText.TryEnter()) return;
      bStatusLockFree = true;
      g_csStatusText.Leave();
    }).join();
  });
  std::atomic<int> step{0};
  std::thread engine([&step] {
    std::lock_guard shownLock(g_csShownChessboard);
    step = 1;
    while (step != 2) std::this_thread::yield();
  });
  while (step != 1) std::this_thread::yield();
  const QImage image = Grab();
  step = 2;
  engine.join();
  QObject::disconnect(connection);
  EXPECT_TRUE(bStatusLockFree);
  EXPECT_EQ(image.copy(0, 380, 50, 50), Tile(WHITE_ROOK, MakeSquare(0, 0)));
  EXPECT_EQ(image.copy(350, 30, 50, 50), Tile(BLACK_KNIGHT, MakeSquare(7, 7)));
}

TEST_F(WindowTest, AResumedAnalysisOpensTheAutoSavedProblemAndSolvesIt) {
  const auto folder = m_Folder.Path() / "SavedTmpRegisterData";
  std::filesystem::create_directories(folder);
  {
    // Two results of mate in 3 that the interrupted analysis had found.
    TAggregatedTemporaryChessboardRegister saved;
    saved.Resize(0x100, false);
    TFigureCode board[64] = {};
    board[4] = WHITE_KING, board[60] = BLACK_KING;
    for (int square : {0, 7}) {
      board[square] = WHITE_ROOK;
      saved.InsertLoadedRecords(5, board, true);
      board[square] = EMPTY;
    }
    ASSERT_EQ(saved.SaveToFile((folder / "AutoSave.tmpReg").string(), 5, 16, {.bQuiet = true}), 1);
  }
  std::ofstream(folder / "AutoSave.cp") << ROOK_AND_KNIGHT;
  std::ofstream(folder / "AutoSave.tmpReg.ini") << "[AutoSave]\nDescription=\"resumed\"\nProcessId=1\n";
  g_bResumeInterruptedAnalysis = true;
  Open("");
  g_bResumeInterruptedAnalysis = false;
  ASSERT_NE(CurrentProblem(), nullptr);
  EXPECT_EQ(CurrentProblem()->GetId(), 7);
  EXPECT_EQ(CurrentProblem()->m_wsDescription, "resumed");
  EXPECT_EQ(ReadProfileInt(folder / "AutoSave.tmpReg.ini", "AutoSave", "ProcessId", 0), int32_t(GetOwnProcessId()));
  EXPECT_FALSE(std::filesystem::exists(m_Folder.Path() / "myChessProblems.cp"));
  ASSERT_TRUE(WaitFor([] { return !g_bStartSolvingOnNextPaint && !IsCurrentProblemRunning() && !g_bEngineThreadProcRunning; }));
  EXPECT_NE(GetStatusText().find("no solution"), std::string::npos) << GetStatusText();  // the run reported
  // The register was read back quietly and survived the start of the run.
  ASSERT_EQ(m_Prompts.m_vShown.size(), 1u);
  EXPECT_EQ(m_Prompts.m_vShown[0].m_sText, "Not found any solutions for #2");
  TRegisterStatistics statistics;
  CurrentProblem()->m_tempRegister.CollectStatistics(statistics);
  EXPECT_EQ(statistics.m_mapMate[5], 2u);
  g_bSkipAutoSaveBackupOnce = 0;
  g_bAcceptThreadCountOnce = 0;
  g_bClearRegisterOnStartSolving = 1;
}

TEST_F(WindowTest, TheMainVariantMarkShowsTheStartOfTheLine) {
  WriteFile("variant.cp",
            "UTF-8\n7 #2\n//!VARIANTS\n//!{Main variant} Ra1-a2\n//!ENDVARIANTS\n{\n    FEN: 7n/8/8/8/8/4k3/8/R3K3\n}\n");
  Open("variant.cp");
  g_bPlayMode = true;  // the setting mode shows no mark
  ASSERT_NE(CurrentProblem()->FindMainVariant(), nullptr);
  const QImage mark = BoardPicture(Picture::MAIN_VARIANT_START).toImage();
  const QImage shown = Grab().copy(607, 131, mark.width(), mark.height());
  // The mark is drawn over the white panel: its opaque middle pixel shows.
  EXPECT_EQ(shown.pixel(8, 8), mark.convertToFormat(QImage::Format_RGB32).pixel(8, 8));
}

// However small the board's zoom, the window is as wide as its menu bar's
// titles (the board stands in its middle), in every language: no title goes
// behind the overflow button.
TEST_F(WindowTest, EveryMenuTitleStaysInView) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  QMenuBar& bar = *m_pWindow->menuBar();
  for (const uint16_t language : {Cmd::English, Cmd::Ukrainian, Cmd::Polish}) {
    m_pWindow->OnCommand(language);
    m_pWindow->Board().SetZoom(0.5);
    m_pWindow->FitMainWindow();
    ASSERT_TRUE(WaitFor([&] { return bar.width() >= bar.sizeHint().width(); })) << language;
    const QList<QAction*> titles = bar.actions();
    EXPECT_LE(bar.actionGeometry(titles.back()).right(), bar.width()) << language;
    EXPECT_LT(m_pWindow->Board().width(), m_pWindow->centralWidget()->width()) << "the board at a small zoom";
  }
}

// A menu taller than the screen scrolls in one column; it opens no second
// column that would run off the screen's edge. Wider than the screen, it
// keeps within it, its items too.
TEST_F(WindowTest, ALongMenuScrollsInOneColumn) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  QMenu& problem = *m_pWindow->Menu(TMenu::Problem);
  QFont font = problem.font();
  font.setPixelSize(80);  // taller and wider than the screen
  problem.setFont(font);
  problem.popup(QPoint(0, 0));
  ASSERT_TRUE(WaitFor([&] { return problem.isVisible(); }));
  const QList<QAction*> items = problem.actions();
  EXPECT_EQ(problem.actionGeometry(items.front()).left(), problem.actionGeometry(items.back()).left());
  const QRect screen = problem.screen()->availableGeometry();
  EXPECT_LE(problem.height(), screen.height());
  EXPECT_LE(problem.width(), screen.width());
  for (QAction* item : items) EXPECT_LE(problem.actionGeometry(item).right(), problem.width()) << item->text().toStdString();
  problem.hide();
  for (int kind = 0; kind < MENU_COUNT; ++kind) {
    const QMenu* menu = m_pWindow->Menu(TMenu(kind));
    ASSERT_NE(menu, nullptr) << kind;
    EXPECT_TRUE(menu->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, menu)) << kind;
  }
}

// The file dialog opens no larger than the screen's work area, so that its
// buttons stay on a small screen (here the screen is small for the font).
TEST_F(WindowTest, TheFileDialogFitsTheScreen) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  const QFont saved = QApplication::font();
  QFont big = saved;
  big.setPixelSize(120);
  QApplication::setFont(big);
  QSize shown;
  QRect room;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    shown = dialog->size();
    room = dialog->screen()->availableGeometry();
    dialog->close();
  });
  EXPECT_EQ(CurrentFileChooser().AskOpenFileName("cp"), "");
  QApplication::setFont(saved);
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_LE(shown.width(), room.width());
  EXPECT_LE(shown.height(), room.height());
}

// A drag that starts on the board is no click where it ends: from an empty
// square over the progress panel it leaves the panel as it was; a figure
// dragged there in the position-setting mode leaves the board.
TEST_F(WindowTest, ADragFromTheBoardClicksNothingElsewhere) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  ASSERT_FALSE(g_bPlayMode);
  BoardView& board = m_pWindow->Board();
  ASSERT_TRUE(board.IsProgressPanelEnlarged());
  const QPoint panel(300, 490);
  const int empty = MakeSquare(3, 3), rook = MakeSquare(0, 0);
  QTest::mousePress(&board, Qt::LeftButton, {}, At(empty));
  QTest::mouseMove(&board, panel);
  QTest::mouseRelease(&board, Qt::LeftButton, {}, panel);
  EXPECT_TRUE(board.IsProgressPanelEnlarged());
  QTest::mousePress(&board, Qt::LeftButton, {}, At(rook));
  QTest::mouseMove(&board, panel);
  QTest::mouseRelease(&board, Qt::LeftButton, {}, panel);
  EXPECT_TRUE(board.IsProgressPanelEnlarged());
  EXPECT_EQ(CurrentProblem()->GetStartChessboard()->m_Board[rook], EMPTY);
  // A click on the panel still toggles it.
  QTest::mouseClick(&board, Qt::LeftButton, {}, panel);
  EXPECT_FALSE(board.IsProgressPanelEnlarged());
}

// Every pixel of the view is painted at any zoom and device pixel ratio:
// the column beyond the layout's right edge gets the background.
TEST_F(WindowTest, TheViewsLastPixelsArePainted) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  BoardView& board = m_pWindow->Board();
  board.SetZoom(0.5963);  // 381.6 layout pixels wide: 382 in the view, 764 device pixels
  const QColor stale(255, 0, 255);
  QImage image(board.size() * 2, QImage::Format_RGB32);
  image.setDevicePixelRatio(2);
  image.fill(stale);
  board.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  for (int y = 0; y < image.height(); ++y) ASSERT_NE(image.pixelColor(image.width() - 1, y), stale) << y;
  for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, image.height() - 1), stale) << x;
}

// The register counters are written below the start button, not over it.
TEST_F(WindowTest, TheRegisterCountersLeaveTheStartButtonAlone) {
  WriteFile("corners.cp", ROOK_AND_KNIGHT);
  Open("corners.cp");
  m_pWindow->UpdateMainWindowHeight(true);  // the plain panel
  const QRect button(QPoint(0, 463), BoardPicture(Picture::START).deviceIndependentSize().toSize());
  const QImage without = Grab().copy(button);
  CurrentProblem()->m_tempRegister.m_nElements = 5700;
  const QImage with = Grab();
  CurrentProblem()->m_tempRegister.m_nElements = 0;
  EXPECT_EQ(with.copy(button), without);
  EXPECT_NE(with.copy(Area(REGISTER_COUNTER_AREA)), Grab().copy(Area(REGISTER_COUNTER_AREA)))
      << "the counters are drawn";
}

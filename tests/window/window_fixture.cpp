#include "window/window_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fstream>

#include "app/file_utils.h"
#include "app/settings.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "support/test_folder.h"
#include "view/board_geometry.h"
#include "view/dialogs/search_result.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/commands/navigation.h"
#include "window/qt_translations.h"

TWindowTestFolder::TWindowTestFolder(const std::string& name)
    : m_Path(MakeTestFolder("window_" + name)), m_Previous(std::filesystem::current_path()) {
  std::filesystem::current_path(m_Path);
  g_wszStartDirectory = m_Path;
  std::ofstream("options.ini") << "[chess]\nLichessLevels=-1\n";
  LoadOptions();
  ResetSessionState();
}

TWindowTestFolder::~TWindowTestFolder() {
  ResetOpenFile();
  g_nLanguageId = 1;  // English, as the fresh folder's settings have it
  ResetSessionState();
  std::filesystem::current_path(m_Previous);
  std::error_code ignored;  // a folder still held open stays for the system to clear
  std::filesystem::remove_all(m_Path, ignored);
}

void ResetOpenFile() {
  g_pCurrentChessboard = nullptr;
  g_pCurrentProblem = nullptr;
  g_itCurrentProblem = TProblemCollection::iterator{};
  g_ProblemFile.m_pChangeWatch.reset();
  g_ProblemFile.Close();
  g_ProblemFile.m_wsPath.clear();
  g_bWindowReady = false;
}

void ResetSessionState() {
  // Qt's own texts in the language of the settings, as the program's start
  // installs them; a test that chose another language leaves its catalogue.
  InstallQtTranslations(g_nLanguageId);
  g_VisitHistory = {};
  g_SearchResult = {};
  g_dqUndoHistory.clear();
  g_dqRedoHistory.clear();
  g_mapRedoMoves.clear();
  // What the window showed and the gestures on it: a fresh window's board,
  // unflipped, with nothing in hand, selected or dragged.
  ShownState() = {};
}

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void StartedWindowTest::Open(const std::string& commandLine) {
  m_pWindow = std::make_unique<MainWindow>(m_Bridge);
  m_pWindow->show();
  m_pLoader = std::make_unique<StartupLoader>(*m_pWindow, commandLine, m_Clock);
  m_pLoader->Start();
  m_Clock.AdvanceMs(1000);  // the start screen's second has passed
  ASSERT_TRUE(WaitFor([this] { return m_pLoader->IsFinished(); }));
}

bool StartedWindowTest::Shows(const std::string& text) const {
  for (const auto& shown : m_Prompts.m_vShown)
    if (shown.m_sText.find(text) != std::string::npos) return true;
  return false;
}

QPoint StartedWindowTest::At(int square) {
  const TPoint origin = SquareOrigin(square, ShownState().m_bBoardFlipped);
  return QPoint(origin.x + 25, origin.y + 25);
}

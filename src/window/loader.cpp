/*
 * Start-up runs in stages, each launching the next: Start picks the path and starts the worker,
 * ReadOnWorker fills the global problem map and queues FinishOnWindowThread, which schedules
 * HandOver. The worker reports failure through m_sError, which the window's thread reads only
 * after joining it; an empty text means success. A failed read follows the same path, with a
 * message box on the way.
 */
#include "window/loader.h"

#include <mutex>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/status_texts.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "view/startup_checks.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/commands/file_commands.h"
#include "window/dialogs/prompts.h"
#include "window/main_window.h"

namespace {

constexpr int LOADING_TICK_MS = 250;
constexpr uint64_t START_SCREEN_MIN_MS = 1000;

int LoadedProblemCount() {
  // The loading timer asks for this count while the worker may still be reading into the same map.
  std::lock_guard lock(g_csProblemCollection);
  return int(g_ProblemFile.m_mapProblems.size());
}

}  // namespace

std::filesystem::path DefaultProblemFilePath() { return g_wszStartDirectory / "myChessProblems.cp"; }

std::string FileInfoText() {
  std::string text;
  if (g_nWarnAboutSecondInstanceOfProgram == 1 && g_bSecondInstance)
    text = SelectLangText<std::string>("UWAGA: Nie jest to pierwsza działająca instacja programu.\n",
                                       "WARNING: This is not the first instance of the program running.\n",
                                       "ПРИМІТКА: Це не перша установка програми.\n");
  text += SelectLangText("Ilość problemów szachowych w pliku: ", "Number of chess problems in this file: ",
                         "Кількість шахових задач у файлі: ");
  return text + std::to_string(g_ProblemFile.GetProblemCount());
}

StartupLoader::StartupLoader(MainWindow& window, std::string commandLine, const TClock& clock)
    : m_Window(window), m_sCommandLine(std::move(commandLine)), m_Clock(clock) {}

StartupLoader::~StartupLoader() {
  // The worker uses this object's members, so they must outlive it. After FinishOnWindowThread the
  // pointer is null and there is nothing to wait for.
  if (m_pWorker) m_pWorker->Join();
}

void StartupLoader::Start() {
  m_nStartMs = m_Clock.NowMs();
  connect(&m_LoadingTimer, &QTimer::timeout, this, [this] {
    m_Window.Board().SetLoadingCount(LoadedProblemCount());
    m_Window.Board().UpdateLayoutArea(QRect(0, 0, BOARD_VIEW_WIDTH, 30));
  });
  m_LoadingTimer.start(LOADING_TICK_MS);
  // A path from the command line wins over an interrupted analysis, which wins over the default
  // file.
  if (!m_sCommandLine.empty())
    m_sPath = m_sCommandLine;
  else if (g_bResumeInterruptedAnalysis)
    m_sPath = GetAutoSaveProblemPath().string();
  else
    m_sPath = DefaultProblemFilePath().string();
  m_pWorker = TThread::Start([this] { ReadOnWorker(); });
}

void StartupLoader::ReadOnWorker() {
  try {
    ReadProblemFile(m_sPath, g_ProblemFile.m_mapProblems, m_sCommandLine.empty());
  } catch (const std::string& text) {
    m_sError = text;
  } catch (const std::exception& error) {
    m_sError = error.what();
  } catch (...) {
    m_sError = SelectLangText("Błąd odczytu pliku: ", "Error reading file: ", "Помилка читання файлу: ") + m_sPath;
  }
  // Queued, because a direct call would run on the worker and make it join itself.
  QMetaObject::invokeMethod(this, [this] { FinishOnWindowThread(); }, Qt::QueuedConnection);
}

void StartupLoader::FinishOnWindowThread() {
  m_pWorker->Join();
  m_pWorker.reset();
  ++g_nProblemFileGeneration;
  g_ProblemFile.RestartChangeWatch(m_sPath);
  if (!m_sError.empty()) {
    g_ProblemFile.Close();
    CurrentPrompts().Show(ErrorOccurredCaption(), m_sError, TMessageButtons::Ok, TPromptIcon::Warning);
  }
  // The map must hold a problem from here on, since begin() is dereferenced below.
  CreateFirstProblemIfFileEmpty();
  try {
    // Only then did the problems come from the auto-save path chosen in Start.
    if (g_bResumeInterruptedAnalysis && m_sCommandLine.empty() && m_sError.empty())
      PrepareResumedAnalysis(*g_ProblemFile.m_mapProblems.begin()->second);
    ShowProblem(g_ProblemFile.m_mapProblems.begin());
  } catch (const std::string& text) {
    CurrentPrompts().Show(ErrorOccurredCaption(), text, TMessageButtons::Ok, TPromptIcon::Warning);
  }
  SetStatusText(InEveryLanguage(FileInfoText));
  m_LoadingTimer.stop();
  m_Window.SetMainWindowTitle();
  const uint64_t shown = m_Clock.NowMs() - m_nStartMs;
  // Without a named file, 400 ms shown gives a wait of 600, and 1500 gives 0. Comparing first
  // keeps the unsigned subtraction from wrapping.
  const int wait = m_sCommandLine.empty() && shown < START_SCREEN_MIN_MS ? int(START_SCREEN_MIN_MS - shown) : 0;
  QTimer::singleShot(wait, this, [this] { HandOver(); });
}

void StartupLoader::HandOver() {
  g_bPlayMode = false;  // the start position is open for editing; the hand tool leaves it
  g_bNewProblem = false;
  // Until this is set, the main window starts no resumed analysis, ignores outside file changes
  // and closes without asking.
  g_bWindowReady = true;
  if (TProblem* shown = CurrentProblem()) ShowMainVariantIfWanted(*shown, false);
  // The window opens with the enlarged progress panel.
  if (!m_Window.Board().IsProgressPanelEnlarged()) m_Window.UpdateMainWindowHeight(true);
  m_Window.RefreshMenuAndToolbarState();
  m_Window.Board().update();
  // Set before the signal, so that slots already see IsFinished() return true.
  m_bFinished = true;
  emit finished();
}

#include "window/exit_traces.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSocketNotifier>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app/program_log.h"
#include "engine/threads/engine_control.h"
#include "problems/files/problem_file.h"
#include "window/dialogs/prompts.h"

namespace {

constexpr qsizetype LAST_MESSAGE_CHARS = 300;
constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// How often a close that waits for the nested event loops to end looks again.
constexpr int CLOSE_RETRY_MS = 10;
// Menus inside menus close one by one; more are no menus of ours.
constexpr int MAX_NESTED_POPUPS = 16;

std::mutex g_LastMessageMutex;
std::string g_sLastMessage;  // under g_LastMessageMutex
std::atomic<bool> g_bClosed{false};
std::atomic<bool> g_bInstalled{false};
bool g_bProgramEventLoop = false;
QtMessageHandler g_pPreviousHandler = nullptr;
int g_aSignalPipe[2] = {-1, -1};

void NoteMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
    std::lock_guard lock(g_LastMessageMutex);
    g_sLastMessage = text.left(LAST_MESSAGE_CHARS).toStdString();
  }
  if (g_pPreviousHandler) g_pPreviousHandler(type, context, text);
}

void LogExitBeforeClose(int status, void*) {
  if (g_bClosed) return;
  std::string reason = "exit code " + std::to_string(status);
  {
    std::lock_guard lock(g_LastMessageMutex);
    if (!g_sLastMessage.empty()) reason += ", last message: " + g_sLastMessage;
  }
  WriteProgramLog("Program exit before its close (%s)", reason);
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "?";
  }
}

// Only hands the signal over: the window's thread logs and closes.
void OnTerminationSignal(int signal) {
  const char code = char(signal);
  [[maybe_unused]] const ssize_t written = ::write(g_aSignalPipe[1], &code, 1);
}

}  // namespace

void InstallExitTraces() {
  ::signal(SIGPIPE, SIG_IGN);
  if (g_bInstalled.exchange(true)) return;
  g_pPreviousHandler = qInstallMessageHandler(NoteMessage);
  on_exit(LogExitBeforeClose, nullptr);
}

void NoteProgramClosed() { g_bClosed = true; }

void CloseOnTerminationSignals(QWidget& window) {
  if (g_aSignalPipe[0] < 0 && ::pipe2(g_aSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(g_aSignalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char code = 0;
    if (::read(g_aSignalPipe[0], &code, 1) != 1) return;
    WriteProgramLog("Program close requested by signal (%s)", SignalName(code));
    SetPromptsAnsweredByDefault(true);  // nobody may be there to answer
    StopEveryRunForClose(g_ProblemFile.m_mapProblems);
    CloseWhenBackInProgramLoop(window);
  });
  for (int signal : TERMINATION_SIGNALS) {
    // A signal the caller chose to ignore (nohup) stays ignored.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal ends the program
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void NoteProgramEventLoop() { g_bProgramEventLoop = true; }

bool IsInNestedEventLoop() { return QThread::currentThread()->loopLevel() > (g_bProgramEventLoop ? 1 : 0); }

void AnswerOpenDialogsByDefault() {
  AnswerOpenBoxesByDefault();
  for (int i = 0; i < MAX_NESTED_POPUPS; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
  for (QWidget* shown : QApplication::topLevelWidgets()) {
    // A progress dialog tells its waiting loop by closing, shown or not yet.
    if (auto* progress = qobject_cast<QProgressDialog*>(shown)) {
      progress->close();
      continue;
    }
    auto* dialog = qobject_cast<QDialog*>(shown);
    if (!dialog || !dialog->isVisible()) continue;
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QAbstractButton* button = box ? box->defaultButton() : nullptr;
    if (button && button->isEnabled())
      button->click();
    else
      dialog->reject();
  }
}

void CloseWhenBackInProgramLoop(QWidget& window) {
  // Told to end, the program answers what opens meanwhile too; the user's
  // own close waits for the user's answers.
  if (ArePromptsAnsweredByDefault()) AnswerOpenDialogsByDefault();
  QTimer::singleShot(CLOSE_RETRY_MS, &window, [&window] {
    if (IsInNestedEventLoop()) return CloseWhenBackInProgramLoop(window);
    const bool bHidden = !window.isVisible();
    if (window.close() && bHidden) QCoreApplication::quit();
  });
}

#include "window/exit_traces.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "app/program_log.h"
#include "registers/register_map.h"

namespace {

constexpr qsizetype LAST_MESSAGE_CHARS = 300;
constexpr int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

std::mutex g_LastMessageMutex;
std::string g_sLastMessage;  // under g_LastMessageMutex
std::atomic<bool> g_bClosed{false};
std::atomic<bool> g_bInstalled{false};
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
    g_bProgramClosing = true;  // nobody may be there to answer a question
    // A window in the tray is hidden: its close ends no event loop.
    const bool bHidden = !window.isVisible();
    if (window.close() && bHidden) QCoreApplication::quit();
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

#include "window/application.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/file_utils.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "engine/run_state.h"
#include "online/http_connection.h"
#include "platform/system.h"
#include "problems/solving/auto_save.h"
#include "registers/temporary/register_map.h"
#include "view/crash_handler.h"
#include "view/exchange/outside_links.h"
#include "view/exchange/server_messages.h"
#include "view/startup_checks.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/board/pictures.h"
#include "window/dialogs/prompts.h"
#include "window/exit_traces.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/qt_translations.h"
#include "window/ui_bridge.h"

TCommandLine ReadCommandLine(int argc, char** argv) {
  TCommandLine line;
  int first = 1;
  if (argc > 1 && argv[1] == USER_FOLDER_ARGUMENT) {
    line.m_bUserFolder = true;
    ++first;
  }
  for (int i = first; i < argc; ++i) {
    if (!line.m_sPath.empty()) line.m_sPath += ' ';
    line.m_sPath += argv[i];
  }
  if (line.m_bUserFolder && !line.m_sPath.empty()) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(line.m_sPath, error);
    if (!error) line.m_sPath = absolute.string();
  }
  return line;
}

std::optional<std::filesystem::path> UserDataFolder(const char* xdgDataHome, const char* home) {
  const auto absolute = [](const char* value) {
    return value && *value && std::filesystem::path(value).is_absolute() ? std::optional(std::filesystem::path(value))
                                                                          : std::nullopt;
  };
  if (const auto data = absolute(xdgDataHome)) return *data / "corvanel";
  if (const auto user = absolute(home)) return *user / ".local" / "share" / "corvanel";
  return std::nullopt;
}

bool EnterUserDataFolder(const std::filesystem::path& folder, const std::filesystem::path& programDirectory) {
  std::error_code status;
  const bool bNew = !std::filesystem::is_directory(folder, status);
  // Made one level at a time: each folder made is its user's alone.
  std::error_code error;
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error.assign(errno, std::generic_category());
      break;
    }
  }
  if (!error) std::filesystem::current_path(folder, error);
  if (error) {
    std::fprintf(stderr, "corvanel: cannot work in %s (%s), so the program works in the folder it was started in\n",
                 folder.c_str(), error.message().c_str());
    return false;
  }
  if (bNew) {
    std::string copyError;
    if (!UserSampleProblemFile(folder, programDirectory, copyError))
      std::fprintf(stderr, "corvanel: %s\n", copyError.c_str());
  }
  return true;
}

namespace {

QtMessageHandler g_pPreviousMessageHandler = nullptr;
std::vector<std::pair<QtMsgType, QString>> g_vHeldMessages;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) {
    g_vHeldMessages.emplace_back(type, text);
    return;
  }
  // Qt found no platform it could start: nothing of the window can open.
  std::fprintf(stderr, "%s\n", NoDisplayLine(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")).c_str());
  std::fflush(stderr);
  std::_Exit(NO_DISPLAY_STATUS);
}

}  // namespace

std::string NoDisplayLine(const char* display, const char* wayland) {
  const bool bDisplay = display && *display, bWayland = wayland && *wayland;
  std::string reason;
  if (!bDisplay && !bWayland) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else {
    reason = "cannot connect to";
    if (bDisplay) reason += std::string(" DISPLAY=") + display;
    if (bWayland) reason += std::string(bDisplay ? " nor" : "") + " WAYLAND_DISPLAY=" + wayland;
  }
  return "corvanel: no display (" + reason +
         "), so the window cannot open; corvanel-cli solves without one, and `make screenshot` or "
         "`xvfb-run corvanel FILE` shows the window on a virtual display";
}

void WatchDisplayConnection() {
  g_vHeldMessages.clear();
  g_pPreviousMessageHandler = qInstallMessageHandler(HoldMessage);
}

void EndDisplayConnectionWatch() {
  qInstallMessageHandler(g_pPreviousMessageHandler);
  const QMessageLogContext context;
  for (const auto& [type, text] : std::exchange(g_vHeldMessages, {})) {
    if (g_pPreviousMessageHandler) {
      g_pPreviousMessageHandler(type, context, text);
    } else {
      std::fprintf(stderr, "%s\n", qPrintable(text));
    }
  }
}

void CheckSecondInstance() {
  g_bSecondInstance = !TakeInstanceLock(InstanceLockPath());
  // The settings are not loaded yet: the key comes from the file.
  if (!g_bSecondInstance || ReadWarnAboutSecondInstanceOfProgram() <= 1) return;
  const int32_t language = ReadLanguageId();
  const char* caption = language == 0 ? "Informacja" : language == 2 ? "Інформація" : "Information";
  CurrentPrompts().Show(caption, SecondInstanceText(language), TMessageButtons::Ok, TPromptIcon::Information);
}

void OfferInterruptedAnalysis() {
  g_bResumeInterruptedAnalysis = false;
  const auto registerPath = GetAutoSaveTmpRegPath();
  switch (CheckInterruptedAnalysis(registerPath, GetAutoSaveProblemPath(), SystemProcessProbe())) {
    case TInterruptedAnalysis::None:
      return;
    case TInterruptedAnalysis::RegisterOnly:
      CurrentPrompts().Show(InformationCaption(), InterruptedAnalysisInformation(registerPath), TMessageButtons::Ok,
                            TPromptIcon::Information);
      return;
    case TInterruptedAnalysis::Resumable:
      switch (CurrentPrompts().Show(InformationCaption(), InterruptedAnalysisQuestion(registerPath),
                                    TMessageButtons::YesNoCancel, TPromptIcon::Question)) {
        case TMessageAnswer::Yes: g_bResumeInterruptedAnalysis = true; break;
        case TMessageAnswer::Cancel: MoveAutoSaveTmpRegToBackup(false); break;
        default: break;
      }
  }
}

void LowerProcessPriority() { setpriority(PRIO_PROCESS, 0, BELOW_NORMAL_NICE); }

int ApplicationMain(QApplication& application, const std::string& commandLine) {
  g_wszStartDirectory = std::filesystem::current_path();
  CheckSecondInstance();
  // The host shows the settings' warnings (values not taken, keys given
  // twice, a full search log) in boxes: before the window they went to
  // standard error, where a user of the window never sees them.
  UiBridge bridge;
  LoadOptions();
  // The bucket pools fill in the background from here on, within the
  // registers' budget the options give; a second instance fills less of them.
  StartSmallBucketPoolPrefill();
  StartSortedBucketPoolPrefill();
  InstallQtTranslations(g_nLanguageId);
  const TThreadDefaults defaults = ApplyProcessorRule(GetProcessorCount(/*logical=*/false, /*useCache=*/true),
                                                      GetProcessorCount(/*logical=*/true, /*useCache=*/true),
                                                      {g_nEngineThreads, g_nMultithreadingLevels});
  g_nEngineThreads = defaults.m_nThreadsPerLevel;
  g_nMultithreadingLevels = defaults.m_nLevels;
  g_wsProgramLogPath = g_wszStartDirectory / "rarovORO.log";
  // From here on every way out of the program leaves its reason in the log.
  SetCrashHandlerProgramLog(g_wsProgramLogPath.string());
  InstallExitTraces();
  const std::string executable = GetProcessExecutablePath(GetOwnProcessId());
  WriteProgramLog("Program opened (%s)", executable);
  OfferInterruptedAnalysis();

  if (!LoadBoardBitmaps())
    CurrentPrompts().Show(ErrorOccurredCaption(),
                          SelectLangText("Błąd wczytywania obrazków.", "Error loading bitmaps.",
                                         "Помилка завантаження зображень."),
                          TMessageButtons::Ok, TPromptIcon::Warning);
  MainWindow window(bridge);
  CloseOnTerminationSignals(window);
  window.show();
  window.FitMainWindow();
  // The maker's announcements come once the window stands, fetched on a
  // thread of their own so that a silent server holds up nothing; the box
  // is shown on the window's thread.
  TServerMessagesFetch announcements([&window](const std::string& page, const std::string& server) {
    QMetaObject::invokeMethod(
        &window,
        [page, server] {
          if (g_bWindowClosing) return;  // no box holds up the close
          ProcessServerMessages(page, server, [](const std::string& caption, const std::string& text) {
            CurrentPrompts().Show(caption, text, TMessageButtons::Ok, TPromptIcon::Information);
          });
        },
        Qt::QueuedConnection);
  });
  StartupLoader loader(window, commandLine);
  loader.Start();
  NoteProgramEventLoop();
  const int exitCode = application.exec();
  g_bApplicationQuitting = true;
  bridge.StopServingEngineCalls();
  // A transfer still waiting for a silent server ends now, not at its time-out.
  AbandonHttpTransfers();
  WriteProgramLog("Program close (%s)", executable);
  NoteProgramClosed();
  // Nothing fills the pools once the window is gone.
  StopBucketPoolPrefill();
  return exitCode;
}

#include "window/application.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>

#include "app/file_utils.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "engine/run_state.h"
#include "online/http_connection.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "problems/solving/auto_save.h"
#include "view/exchange/server_messages.h"
#include "view/crash_handler.h"
#include "view/startup_checks.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/board/pictures.h"
#include "window/dialogs/prompts.h"
#include "window/exit_traces.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"

std::string CommandLinePath(int argc, char** argv) {
  std::string path;
  for (int i = 1; i < argc; ++i) {
    if (!path.empty()) path += ' ';
    path += argv[i];
  }
  return path;
}

void CheckSecondInstance() {
  g_bSecondInstance = !TakeInstanceLock(InstanceLockPath());
  // The settings are not loaded yet: the key comes from the file.
  if (!g_bSecondInstance || ReadWarnAboutSecondInstanceOfProgram() <= 1) return;
  // Read before the settings are: 0 (Polish) when the key is missing.
  const int32_t language = ReadProfileInt(GetOptionsIniPath(), "chess", "LanguageId", 0);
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
  LoadOptions();
  const TThreadDefaults defaults = ApplyProcessorRule(GetProcessorCount(false, true), GetProcessorCount(true, true),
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
  UiBridge bridge;
  MainWindow window(bridge);
  CloseOnTerminationSignals(window);
  window.show();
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
  const int exitCode = application.exec();
  g_bApplicationQuitting = true;
  // A transfer still waiting for a silent server ends now, not at its time-out.
  AbandonHttpTransfers();
  WriteProgramLog("Program close (%s)", executable);
  NoteProgramClosed();
  return exitCode;
}

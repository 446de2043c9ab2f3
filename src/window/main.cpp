// corvanel: the desktop program. Its whole command line is the path of the
// problem file to open.

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/file_utils.h"
#include "app/settings.h"
#include "online/tablebase_query.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "view/crash_handler.h"
#include "view/exchange/outside_links.h"
#include "window/application.h"

int main(int argc, char** argv) {
  LowerProcessPriority();
  // Takes Qt's own arguments out of argc and argv; without a display the
  // program ends here with one line saying so.
  WatchDisplayConnection();
  QApplication application(argc, argv);
  EndDisplayConnectionWatch();
  QApplication::setApplicationName("Corvanel");
  QApplication::setDesktopFileName("corvanel");
  // Started by its desktop entry, the program works in the user's folder;
  // nothing before here reads or writes a file of its own.
  const TCommandLine commandLine = ReadCommandLine(argc, argv);
  if (commandLine.m_bUserFolder) {
    if (const auto folder = UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
      EnterUserDataFolder(*folder, ProgramDirectory());
    else
      std::fprintf(stderr, "corvanel: neither XDG_DATA_HOME nor HOME names a folder, so the program works here\n");
  }
  // The crash handler is the first thing the program sets up, unless the
  // settings leave crashes to the system; the report helper lies beside the
  // program.
  const std::filesystem::path executable = GetProcessExecutablePath(GetOwnProcessId());
  const int32_t systemHandler =
      ReadProfileInt(GetOptionsIniPath(), "chess", "UseSystemCrashHandler", 0, /*leadingSection=*/"chess");
  g_bUseSystemCrashHandler = uint8_t(systemHandler != 0);
  InstallCrashHandler({.m_sReportHelper = (executable.parent_path() / "corvanel-crash-report").string()});
  const int exitCode = ApplicationMain(application, commandLine.m_sPath);
  // A position's tablebase query may still be under way.
  EndOnlineTablebaseQueries();
  return exitCode;
}

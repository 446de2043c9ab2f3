// corvanel-cli: the console form of the solving driver. Progress goes to
// standard error, result lines to standard output; every question of the
// engine gets its default answer.

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <variant>

#include "app/file_utils.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "online/tablebase_query.h"
#include "platform/system.h"
#include "search/current_line.h"
#include "view/crash_handler.h"

namespace {

std::atomic<bool> g_bInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnInterrupt(int) { g_bInterrupted = true; }

// Ctrl-C, a termination request and the loss of the terminal all stop the
// run the same way: the search stops, the results so far are reported and
// the program exits with 1. A signal the caller chose to ignore (nohup, a
// background job of a shell) stays ignored.
void StopOnSignals() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction stop {};
    stop.sa_handler = OnInterrupt;
    stop.sa_flags = SA_RESTART;  // reads and writes under way go on
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, nullptr);
  }
}

// The settings and the log's name: memory the run cannot start without.
// False, having said so, when it cannot be had.
bool StartUp() {
  try {
    LoadOptions();
    g_wsProgramLogPath = g_wszStartDirectory / "rarovORO.log";
    return true;
  } catch (const std::bad_alloc&) {
    std::fputs("corvanel-cli: not enough memory to start\n", stderr);
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseCliArguments(argc, argv);
  if (const TUsageError* error = std::get_if<TUsageError>(&parsed)) {
    std::fprintf(stderr, "corvanel-cli: %s\n\n%s", error->m_sText.c_str(), CliUsageText());
    return CLI_EXIT_ERROR;
  }
  const TCliCommand& command = std::get<TCliCommand>(parsed);
  if (command.m_Verb == TCliVerb::Help) {
    std::fputs(CliUsageText(), stdout);
    return CLI_EXIT_OK;
  }

  StopOnSignals();
  if (!StartUp()) return CLI_EXIT_ERROR;
  InstallCrashHandler({.m_bConsole = true});
  SetCrashHandlerProgramLog(g_wsProgramLogPath.string());
  // Progress lines that overwrite one another belong on a terminal only.
  g_bConsoleProgress = ::isatty(STDERR_FILENO) != 0;
  const std::string executable = GetProcessExecutablePath(GetOwnProcessId());
  WriteProgramLog("Program opened (%s)", executable);
  const int status = RunCliCommand(command, stdout, stderr, &g_bInterrupted);
  // A root position's tablebase query may still be under way.
  EndOnlineTablebaseQueries();
  WriteProgramLog("Program close (%s)", executable);
  return status;
}

// corvanel-cli: the console form of the solving driver. Progress goes to
// standard error, result lines to standard output; every question of the
// engine gets its default answer.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <system_error>
#include <thread>
#include <variant>

#include "app/file_utils.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "app/unwritten_results.h"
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
//
// The signals are blocked in the threads the program starts and taken by a
// thread of their own that waits for them. A handler runs on whichever
// thread the system picks, and under the thread sanitizer only once that
// thread calls into the sanitizer's runtime, which a search thread may not
// do for a long time; the waiting thread takes each signal at once in every
// build. The handler stays for a thread that runs with the signals open.
void StopOnSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  bool bAnyTaken = false;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    struct sigaction stop {};
    stop.sa_handler = OnInterrupt;
    stop.sa_flags = SA_RESTART;  // reads and writes under way go on
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, nullptr);
    sigaddset(&stops, signal);
    bAnyTaken = true;
  }
  if (!bAnyTaken || pthread_sigmask(SIG_BLOCK, &stops, nullptr) != 0) return;
  try {
    std::thread([stops] {
      for (;;) {
        int signal = 0;
        if (sigwait(&stops, &signal) == 0) g_bInterrupted = true;
      }
    }).detach();
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);  // the handler takes them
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
  // The log's first and last lines are results kept like any other.
  return UnwrittenResultCount() != 0 ? CLI_EXIT_ERROR : status;
}

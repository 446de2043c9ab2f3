// corvanel-cli: the console form of the solving driver. Progress goes to
// standard error, result lines to standard output; every question of the
// engine gets its default answer.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <variant>

#include "app/file_utils.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "cli/cli_arguments.h"
#include "cli/cli_commands.h"
#include "platform/system.h"
#include "search/current_line.h"

namespace {

std::atomic<bool> g_bInterrupted{false};

void OnInterrupt(int) { g_bInterrupted = true; }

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

  LoadOptions();
  // Progress lines that overwrite one another belong on a terminal only.
  g_bConsoleProgress = ::isatty(STDERR_FILENO) != 0;
  g_wsProgramLogPath = g_wszStartDirectory / "rarovORO.log";
  const std::string executable = GetProcessExecutablePath(GetOwnProcessId());
  WriteProgramLog("Program opened (%s)", executable);
  std::signal(SIGINT, OnInterrupt);
  const int status = RunCliCommand(command, stdout, stderr, &g_bInterrupted);
  WriteProgramLog("Program close (%s)", executable);
  return status;
}

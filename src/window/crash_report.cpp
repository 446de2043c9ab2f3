/*
 * Tells the user about a crash and, on consent, sends a short report. RunCrashReport takes the
 * exception from the log through ExceptionOfCrashLog and adds the log's path; without a server it
 * only shows this, otherwise it asks, and only Yes opens the connection.
 */
#include "window/crash_report.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "app/settings.h"
#include "online/http_connection.h"
#include "window/dialogs/prompts.h"

namespace {

constexpr THttpTimeouts REPORT_TIMEOUTS{.m_nConnectMs = 3000, .m_nTotalMs = 5000};
constexpr const char* CAPTION = "Unhandled exception";
constexpr std::string_view CODE_LINE = "Exception Code: 0x";

}  // namespace

std::string ExceptionOfCrashLog(const std::string& log) {
  std::ifstream file(log);
  std::string line;
  // A log that cannot be opened yields no lines and ends in "?" as well.
  while (std::getline(file, line)) {
    if (!line.starts_with(CODE_LINE)) continue;
    // At most eight hex digits are read and given back in decimal: C0000005 becomes 3221225477.
    const std::string digits = line.substr(CODE_LINE.size(), 8);
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
    if (end == digits.c_str()) return "?";
    // Runs from the first opening to the last closing bracket, so brackets inside the name
    // survive.
    const size_t open = line.find('('), close = line.rfind(')');
    const std::string name = open == std::string::npos || close < open ? "" : line.substr(open + 1, close - open - 1);
    return std::to_string(code) + " " + name;
  }
  return "?";
}

int RunCrashReport(const std::string& log, const std::string& query) {
  const std::string server = g_sServerUrl;
  std::string text = "Unhandled exception caught: " + ExceptionOfCrashLog(log) + "\n\nDetails written to " + log +
                     "\n\nProgram will now be terminated.";
  if (server.empty()) {
    CurrentPrompts().Show(CAPTION, text, TMessageButtons::Ok, TPromptIcon::Warning);
    return 0;
  }
  text += "\n\nSelect 'Yes' to send crash report to " + server;
  if (CurrentPrompts().AskConsent(CAPTION, text) != TMessageAnswer::Yes) return 0;
  HTTPConnect connection(server);
  connection.SetTimeouts(REPORT_TIMEOUTS);
  connection.GetHTMLPage("/" + query);
  return 0;
}

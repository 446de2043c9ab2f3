#include "app/program_log.h"

#include <atomic>
#include <ctime>
#include <string>

#include "app/host.h"
#include "app/unwritten_results.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"

std::filesystem::path g_wsProgramLogPath;

namespace {

std::atomic<const TWallClock*> g_pLogClock{nullptr};
std::atomic<bool> g_bFailureTold{false};  // since the last line written

// Only "%s" (the first one) and "%%" are read: the format never reaches
// printf, so a stray '%' in it can do no harm.
std::string FillFormat(std::string_view format, std::string_view argument) {
  std::string message;
  bool argumentUsed = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    if (format[i] == '%' && next == '%') {
      message += '%';
      ++i;
    } else if (format[i] == '%' && next == 's' && !argumentUsed) {
      message += argument;
      argumentUsed = true;
      ++i;
    } else {
      message += format[i];
    }
  }
  return message;
}

}  // namespace

std::string LocalTimeText(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

bool WriteProgramLog(std::string_view text) {
  if (g_wsProgramLogPath.empty()) return true;
  const TWallClock* clock = g_pLogClock.load();
  std::string line = LocalTimeText((clock ? *clock : SystemWallClock()).NowSeconds());
  line += ", " + std::to_string(GetOwnProcessId()) + ": ";
  line += text;
  line += '\n';
  if (AppendToFile(g_wsProgramLogPath, line)) {
    g_bFailureTold = false;
    return true;
  }
  NoteUnwrittenResult();
  // Told without waiting for an answer: engine threads write the log, and
  // the window's last lines come when it closes.
  if (!g_bFailureTold.exchange(true))
    CurrentHost().Inform(ErrorCaption(), WritingFailedText(g_wsProgramLogPath.string()));
  return false;
}

bool WriteProgramLog(std::string_view format, std::string_view argument) {
  return WriteProgramLog(FillFormat(format, argument));
}

void SetProgramLogClock(const TWallClock* clock) { g_pLogClock.store(clock); }

/*
 * Appends texts to a log file named after the program's version and build, opening and closing it
 * for each text under a mutex, so no file stays open between calls.
 */
#include "engine/regression_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "app/program_version.h"

namespace {

std::mutex g_csRegressionTestLog;

}  // namespace

const std::string& GetRegressionTestLogFileName() {
  static const std::string name =
      std::string("RegressionTest_") + PROGRAM_VERSION_UNDERSCORED + "__" + std::to_string(PROGRAM_BUILD_NUMBER) + ".log";
  return name;
}

void AppendToRegressionTestLog(std::string_view text) {
  std::lock_guard lock(g_csRegressionTestLog);
  // One append-mode write per text: another process appending to the same
  // log cannot split it either.
  const int file = ::open(GetRegressionTestLogFileName().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (file < 0) return;
  // write may take only part of the text; the loop then sends the rest.
  while (!text.empty()) {
    const ssize_t written = ::write(file, text.data(), text.size());
    // A signal came before anything was written, so the same text is tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    text.remove_prefix(static_cast<size_t>(written));
  }
  ::close(file);
}

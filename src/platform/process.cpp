/*
 * Answers questions about processes from the /proc file system and a test with signal 0, giving
 * false, 0 or an empty string where a lookup fails.
 */
#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path ProcEntry(uint32_t processId, const char* name) {
  return std::filesystem::path("/proc") / std::to_string(processId) / name;
}

// The one-letter state of /proc/<id>/stat: the field after the parenthesised
// command name, which may itself hold blanks and parentheses.
char ProcessState(uint32_t processId) {
  std::ifstream in(ProcEntry(processId, "stat"));
  std::string line;
  if (!std::getline(in, line)) return '\0';
  // The last ')' ends the name: in "7 (a) b) S 1" the state S stands two places after it.
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '\0';
}

}  // namespace

uint32_t GetOwnProcessId() { return static_cast<uint32_t>(getpid()); }

bool IsProcessRunning(uint32_t processId) {
  // kill takes 0 and negative ids as process groups, and an id above INT32_MAX would turn negative
  // in the cast.
  if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX)) return false;
  if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return false;
  const char state = ProcessState(processId);
  // A zombie still answers kill, so the state decides; a state that cannot be read ('\0') counts
  // as running.
  return state != 'Z' && state != 'X';
}

std::string GetProcessExecutablePath(uint32_t processId) {
  if (processId == 0) return {};
  std::error_code error;
  const auto target = std::filesystem::read_symlink(ProcEntry(processId, "exe"), error);
  return error ? std::string() : target.string();
}

uint64_t GetOwnResidentMemoryBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  return 0;
}

/*
 * Copies a file aside before it is replaced, and renames files with a limited number of attempts;
 * file system failures are collected in an error code.
 */
#include "problems/file_backup.h"

#include <chrono>
#include <string>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

void BackupProblemFileAsBak(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return;
  fs::path backup = path.string() + ".BAK";
  fs::remove(backup, error);
  // The link itself is examined, so a dangling symbolic link also counts as a taken name.
  for (int counter = 1; fs::exists(fs::symlink_status(backup, error)); ++counter)
    backup = path.string() + ".BAK" + std::to_string(counter);
  fs::copy_file(path, backup, error);
}

bool RenameFileWithRetry(const fs::path& from, const fs::path& to, int retries) {
  std::error_code error;
  for (int retry = 0;; ++retry) {
    fs::rename(from, to, error);
    if (!error || retry >= retries) return !error;
    std::this_thread::sleep_for(std::chrono::milliseconds(100 * retry));
  }
}

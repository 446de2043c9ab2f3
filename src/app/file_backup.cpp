/*
 * Moves or copies files to backup names not yet taken, and receives file system failures as error
 * codes rather than exceptions.
 */
#include "app/file_backup.h"

#include <filesystem>

#include "platform/thread.h"

namespace fs = std::filesystem;

namespace {

fs::path FreeBackupName(const fs::path& backup) {
  std::error_code error;
  if (!fs::exists(backup, error)) return backup;
  for (int i = 1;; ++i) {
    fs::path candidate = backup.string() + std::to_string(i);
    if (!fs::exists(candidate, error)) return candidate;
  }
}

}  // namespace

bool BackupFileAsBak(const std::string& path, bool bDeleteOlder) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return true;
  const fs::path backup = path + ".BAK";
  if (bDeleteOlder) fs::remove(backup, error);
  fs::rename(path, FreeBackupName(backup), error);
  // A successful rename resets the code, so a failed removal above does not count; the backup then
  // went to a numbered name.
  return !error;
}

void BackupProblemFileAsBak(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return;
  const fs::path backup = path + ".BAK";
  fs::remove(backup, error);
  fs::copy_file(path, FreeBackupName(backup), error);
}

bool RenameFileWithRetry(const std::string& from, const std::string& to, int retries) {
  std::error_code error;
  fs::rename(from, to, error);
  // With 3 retries there are up to four renames, the later ones after waits of 0, 100 and 200 ms.
  for (int i = 0; error && i < retries; ++i) {
    SleepMs(uint32_t(i) * 100);
    error.clear();
    fs::rename(from, to, error);
  }
  return !error;
}

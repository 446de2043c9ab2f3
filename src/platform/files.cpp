#include "platform/files.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool ReplaceFileText(const fs::path& file, std::string_view text) {
  const fs::path temporary = file.string() + "." + std::to_string(getpid()) + ".tmp";
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  struct stat existing;
  if (stat(file.c_str(), &existing) == 0) fchmod(descriptor, existing.st_mode & 07777);
  const bool written = WriteAll(descriptor, text) && fsync(descriptor) == 0;
  const bool closed = close(descriptor) == 0;
  std::error_code error;
  if (written && closed) fs::rename(temporary, file, error);
  if (!written || !closed || error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

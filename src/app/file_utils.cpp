// The program's files: backups and retried renames, questions about files,
// the start directory, problem files handed to a second instance and the
// widening of a data file.

#include "app/file_utils.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/files.h"
#include "platform/thread.h"

namespace fs = std::filesystem;

// Backups and retried renames.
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
  return !error;
}

void BackupProblemFileAsBak(const std::string& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return;
  const fs::path backup = path + ".BAK";
  fs::remove(backup, error);
  fs::copy_file(path, FreeBackupName(backup), error);
}

std::string MoveRefusedFileAside(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status) || fs::is_directory(status)) return {};
  // Never over another file: a name taken meanwhile (by another instance of
  // the program, say) is passed over.
  const std::string refused = path + ".refused";
  for (int i = 0; i < 10000; ++i) {
    const std::string target = i == 0 ? refused : refused + std::to_string(i);
    if (RenameWithoutReplacing(path, target)) return target;
    if (errno != EEXIST) return {};
  }
  return {};
}

void BackupReadBackFileAsBak(const std::string& path, const TFileReadLimits& limits,
                             bool (*accept)(const std::string& content)) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status) || fs::is_directory(status)) return;
  std::string content;
  const TFileRead read = ReadRegularFile(path, limits, content);
  if (read == TFileRead::Missing) return;
  if (read != TFileRead::Done || !accept(content)) {
    MoveRefusedFileAside(path);
    return;
  }
  const fs::path backup = path + ".BAK";
  fs::remove(backup, error);
  ReplaceFileText(FreeBackupName(backup), content);
}

bool RenameFileWithRetry(const std::string& from, const std::string& to, int retries) {
  std::error_code error;
  fs::rename(from, to, error);
  for (int i = 0; error && i < retries; ++i) {
    SleepMs(uint32_t(i) * 100);
    error.clear();
    fs::rename(from, to, error);
  }
  return !error;
}

// Questions about files.

bool FileExists(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_directory(status);
}

bool GetFileAttributesCached(const fs::path& path) {
  static std::mutex mutex;
  static std::map<fs::path, bool> answers;
  {
    std::lock_guard lock(mutex);
    if (auto found = answers.find(path); found != answers.end()) return found->second;
  }
  // The system is asked outside the lock; a thread that answered meanwhile
  // keeps its answer.
  std::error_code error;
  const bool isFolder = fs::is_directory(path, error);
  std::lock_guard lock(mutex);
  return answers.try_emplace(path, isFolder).first->second;
}

namespace {

// Files of the program read whole: data of modest size, linked in from
// elsewhere if the user likes.
constexpr TFileReadLimits WHOLE_FILE_LIMITS{.m_nMaxBytes = uint64_t{256} << 20};

}  // namespace

bool ReadWholeFile(const fs::path& path, std::string& content) {
  std::string bytes;
  if (ReadRegularFile(path, WHOLE_FILE_LIMITS, bytes) != TFileRead::Done || bytes.empty()) return false;
  content = std::move(bytes);
  return true;
}

int64_t GetFileSizeByName(const std::string& path) {
  const TOpenedFile file = OpenRegularFile(path, {.m_nMaxBytes = UINT64_MAX});
  struct stat status;
  if (!file.File() || fstat(fileno(file.File()), &status) != 0) return -1;
  return int64_t(status.st_size);
}

bool CreateEmptyFileIfMissing(const std::string& path) {
  std::FILE* file = OpenForWriting(path, TCreation::New);
  return file && std::fclose(file) == 0;
}

// The start directory and the settings file.
namespace {

std::filesystem::path CurrentDirectory() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : directory;
}

}  // namespace

// Taken while the program's globals are built, before any code can change
// the current directory.
std::filesystem::path g_wszStartDirectory = CurrentDirectory();

std::filesystem::path GetOptionsIniPath() { return g_wszStartDirectory / "options.ini"; }

// Problem files handed to a second instance.
namespace {

constexpr const char* TEMP_FOLDER = "tmp";

// Line ends become CRLF; those that already are stay as they are.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

bool WriteUtf8TempFile(std::string& name, std::optional<std::string_view> text, bool bAddX) {
  std::error_code error;
  if (!fs::is_directory(TEMP_FOLDER, error)) fs::create_directory(TEMP_FOLDER, error);
  for (int n = 1;; ++n) {
    const std::string candidate =
        (fs::path(TEMP_FOLDER) / (name + std::to_string(n) + ".cp" + (bAddX ? "x" : ""))).string();
    // Exclusive creation: a file another instance has just made is skipped,
    // never appended to.
    std::FILE* file = std::fopen(candidate.c_str(), "wbx");
    if (!file && errno == EEXIST) continue;
    if (!file) return false;
    const std::string content = text ? WithCrLf("UTF-8\n\n" + std::string(*text)) : std::string();
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (std::fclose(file) != 0 || !written) {
      fs::remove(candidate, error);
      return false;
    }
    name = candidate;
    return true;
  }
}

// The widening of a data file.
namespace {

constexpr size_t READ_CHUNK_BYTES = 0x1000000;  // 16 MiB in, 32 MiB out per step

// Closes the descriptor when it goes out of scope.
class TFileDescriptor {
 public:
  explicit TFileDescriptor(int descriptor) : m_nDescriptor(descriptor) {}
  ~TFileDescriptor() {
    if (m_nDescriptor >= 0) close(m_nDescriptor);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return m_nDescriptor; }
  // Closes now, reporting a failure (a delayed write error shows here).
  bool Close() {
    const int descriptor = m_nDescriptor;
    m_nDescriptor = -1;
    return close(descriptor) == 0;
  }

 private:
  int m_nDescriptor;
};

bool WriteAll(int descriptor, const uint8_t* data, size_t size) {
  while (size != 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The widened copy goes to a sibling created anew (a stale one removed
// first), so that no link planted at its name is followed.
bool WriteWidenedCopy(const fs::path& source, const fs::path& target) {
  const TOpenedFile opened = OpenRegularFile(source, {.m_nMaxBytes = UINT64_MAX});
  if (!opened.File()) return false;
  TFileDescriptor in(dup(fileno(opened.File())));
  if (in.Get() < 0) return false;
  unlink(target.c_str());
  TFileDescriptor out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (out.Get() < 0) return false;
  std::vector<uint8_t> bytes(READ_CHUNK_BYTES);
  std::vector<uint8_t> entries(2 * READ_CHUNK_BYTES);
  for (;;) {
    const ssize_t count = read(in.Get(), bytes.data(), bytes.size());
    if (count < 0) return false;
    if (count == 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      entries[2 * i] = bytes[i];
      entries[2 * i + 1] = 0;
    }
    if (!WriteAll(out.Get(), entries.data(), 2 * static_cast<size_t>(count))) return false;
  }
  return fsync(out.Get()) == 0 && out.Close();
}

}  // namespace

bool ReplaceFileViaCopy(const fs::path& dataFile, const fs::path& backupFile) {
  // The rename below would replace a file at the backup path.
  if (!BackupFileAsBak(backupFile.string(), false)) return false;
  const fs::path widened = PartialFilePath(dataFile);
  std::error_code error;
  if (!WriteWidenedCopy(dataFile, widened)) {
    fs::remove(widened, error);
    return false;
  }
  fs::rename(dataFile, backupFile, error);
  if (error) {
    fs::remove(widened, error);
    return false;
  }
  fs::rename(widened, dataFile, error);
  if (error) {
    fs::rename(backupFile, dataFile, error);
    fs::remove(widened, error);
    return false;
  }
  return true;
}

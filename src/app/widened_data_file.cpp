/*
 * Expands a file's bytes to two-byte entries and puts the result in the old file's place. The copy
 * is built under a temporary name, and the data file is renamed only after that copy has been
 * flushed and closed. Two renames then make the swap, the first being reversed if the second
 * fails.
 */
#include "app/widened_data_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>
#include <vector>

#include "app/file_backup.h"

namespace fs = std::filesystem;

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
    // The member is cleared before closing so that the destructor cannot close the same number
    // again, which may by then belong to another open file.
    const int descriptor = m_nDescriptor;
    m_nDescriptor = -1;
    return close(descriptor) == 0;
  }

 private:
  int m_nDescriptor;
};

bool WriteAll(int descriptor, const uint8_t* data, size_t size) {
  while (size != 0) {
    // A write may accept only part of the buffer, so the loop advances by what was taken.
    const ssize_t written = write(descriptor, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteWidenedCopy(const fs::path& source, const fs::path& target) {
  TFileDescriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) return false;
  TFileDescriptor out(open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (out.Get() < 0) return false;
  std::vector<uint8_t> bytes(READ_CHUNK_BYTES);
  std::vector<uint8_t> entries(2 * READ_CHUNK_BYTES);
  for (;;) {
    const ssize_t count = read(in.Get(), bytes.data(), bytes.size());
    if (count < 0) return false;
    if (count == 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      // The bytes 05 FF become 05 00 FF 00.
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
  // The suffix keeps the copy in the data file's directory, so its final rename stays within one
  // file system.
  const fs::path widened = dataFile.string() + ".widening";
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

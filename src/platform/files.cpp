#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

namespace fs = std::filesystem;

bool WriteAll(int descriptor, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

int OpenAppendingDescriptor(const fs::path& file) {
  return open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
}

// A rename is kept across a crash only once its folder is synced; a folder
// that cannot be synced leaves it to the system, as before.
void SyncFolderOf(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

}  // namespace

bool AppendToFile(const fs::path& file, std::string_view text) {
  const int descriptor = OpenAppendingDescriptor(file);
  if (descriptor < 0) return false;
  const bool written = WriteAll(descriptor, text);
  return close(descriptor) == 0 && written;
}

std::FILE* OpenForAppending(const fs::path& file) {
  const int descriptor = OpenAppendingDescriptor(file);
  if (descriptor < 0) return nullptr;
  std::FILE* stream = fdopen(descriptor, "a");
  if (!stream) close(descriptor);
  return stream;
}

// The stream buffer of a partial file: the content in blocks to its
// descriptor.
class TPartialFile::TBuffer : public std::streambuf {
 public:
  explicit TBuffer(int descriptor) : m_nDescriptor(descriptor) { setp(m_aBlock, m_aBlock + sizeof m_aBlock); }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    const bool written = m_nDescriptor >= 0 && WriteAll(m_nDescriptor, {pbase(), static_cast<size_t>(pptr() - pbase())});
    setp(m_aBlock, m_aBlock + sizeof m_aBlock);
    return written ? 0 : -1;
  }

 private:
  int m_nDescriptor;
  char m_aBlock[1 << 16];
};

fs::path PartialFilePath(const fs::path& target) {
  return target.string() + "." + std::to_string(getpid()) + ".partial";
}

TPartialFile::TPartialFile(const fs::path& target)
    : m_Target(target), m_Partial(PartialFilePath(target)), m_Stream(nullptr) {
  // unlink, not remove: a folder in the way stays and fails the creation.
  unlink(m_Partial.c_str());
  m_nDescriptor = open(m_Partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  m_pBuffer = std::make_unique<TBuffer>(m_nDescriptor);
  m_Stream.rdbuf(m_pBuffer.get());
  if (m_nDescriptor < 0) {
    m_Stream.setstate(std::ios::badbit);
    return;
  }
  struct stat existing;
  if (stat(m_Target.c_str(), &existing) == 0) fchmod(m_nDescriptor, existing.st_mode & 07777);
}

TPartialFile::~TPartialFile() { Discard(); }

void TPartialFile::Discard() {
  if (m_nDescriptor < 0) return;
  close(m_nDescriptor);
  m_nDescriptor = -1;
  unlink(m_Partial.c_str());
}

bool TPartialFile::Commit() {
  if (m_nDescriptor < 0) return false;
  const bool written = m_Stream.flush().good() && fsync(m_nDescriptor) == 0;
  const bool closed = close(m_nDescriptor) == 0;
  m_nDescriptor = -1;
  std::error_code error;
  if (written && closed) fs::rename(m_Partial, m_Target, error);
  if (!written || !closed || error) {
    unlink(m_Partial.c_str());
    return false;
  }
  SyncFolderOf(m_Target);
  return true;
}

bool ReplaceFileText(const fs::path& file, std::string_view text) {
  TPartialFile partial(file);
  partial.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
  return partial.Commit();
}

#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

bool IsRegular(int descriptor) {
  struct stat status;
  return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Opens for writing without blocking (a pipe without a reader fails at once
// instead of waiting for one) and keeps the descriptor only on a regular
// file, in blocking mode again.
int OpenWritingDescriptor(const fs::path& file, int flags) {
  const int descriptor = open(file.c_str(), flags | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) return -1;
  if (!IsRegular(descriptor) || fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

int OpenAppendingDescriptor(const fs::path& file) { return OpenWritingDescriptor(file, O_APPEND | O_CREAT); }

std::FILE* StreamOf(int descriptor, const char* mode) {
  if (descriptor < 0) return nullptr;
  std::FILE* stream = fdopen(descriptor, mode);
  if (!stream) close(descriptor);
  return stream;
}

TFileRead OpenFailure(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return TFileRead::Missing;
    case ELOOP: return TFileRead::Link;
    case ENXIO:
    case ENODEV: return TFileRead::NotRegular;
    default: return TFileRead::Failed;
  }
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

TOpenedFile OpenRegularFile(const fs::path& file, const TFileReadLimits& limits) {
  const int nofollow = limits.m_Links == TLinkPolicy::Refuse ? O_NOFOLLOW : 0;
  // Without blocking: opening a pipe would wait for a writer.
  const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | nofollow);
  if (descriptor < 0) return {OpenFailure(errno), nullptr};
  struct stat status;
  TFileRead result = TFileRead::Done;
  if (fstat(descriptor, &status) != 0)
    result = TFileRead::Failed;
  else if (!S_ISREG(status.st_mode))
    result = TFileRead::NotRegular;
  else if (uint64_t(status.st_size) > limits.m_nMaxBytes)
    result = TFileRead::TooLarge;
  std::FILE* stream = result == TFileRead::Done ? fdopen(descriptor, "rb") : nullptr;
  if (!stream) {
    close(descriptor);
    if (result == TFileRead::Done) result = TFileRead::Failed;
  }
  return {result, stream};
}

TFileRead ReadRegularFile(const fs::path& file, const TFileReadLimits& limits, std::string& content) {
  const TOpenedFile opened = OpenRegularFile(file, limits);
  if (opened.Result() != TFileRead::Done) return opened.Result();
  std::string text;
  char block[1 << 16];
  while (const size_t count = std::fread(block, 1, sizeof block, opened.File())) {
    // The file may grow while it is read.
    if (text.size() + count > limits.m_nMaxBytes) return TFileRead::TooLarge;
    text.append(block, count);
  }
  if (std::ferror(opened.File())) return TFileRead::Failed;
  content = std::move(text);
  return TFileRead::Done;
}

std::string FileReadFailureText(TFileRead result, const TFileReadLimits& limits) {
  switch (result) {
    case TFileRead::Done: return "read";
    case TFileRead::Missing: return "no such file";
    case TFileRead::NotRegular: return "not a regular file";
    case TFileRead::Link: return "a symbolic link";
    case TFileRead::TooLarge: {
      const uint64_t bytes = limits.m_nMaxBytes;
      if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return "larger than " + std::to_string(bytes >> 20) + " MB";
      if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return "larger than " + std::to_string(bytes >> 10) + " KB";
      return "larger than " + std::to_string(bytes) + " bytes";
    }
    case TFileRead::Failed: break;
  }
  return "cannot be read";
}

std::FILE* OpenForWriting(const fs::path& file, TCreation creation) {
  const int descriptor = OpenWritingDescriptor(file, creation == TCreation::New ? O_CREAT | O_EXCL : O_CREAT);
  // Emptied only once known to be a regular file of our own.
  if (descriptor >= 0 && creation == TCreation::Truncate && ftruncate(descriptor, 0) != 0) {
    close(descriptor);
    return nullptr;
  }
  return StreamOf(descriptor, "wb");
}

bool AppendToFile(const fs::path& file, std::string_view text) {
  const int descriptor = OpenAppendingDescriptor(file);
  if (descriptor < 0) return false;
  const bool written = WriteAll(descriptor, text);
  return close(descriptor) == 0 && written;
}

std::FILE* OpenForAppending(const fs::path& file) { return StreamOf(OpenAppendingDescriptor(file), "a"); }

namespace {

// Whether the descriptor still is the file at the name: a rotation by
// another run may have moved it away since it was opened.
bool IsStillAt(int descriptor, const fs::path& file) {
  struct stat opened, named;
  return fstat(descriptor, &opened) == 0 && lstat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

int LockEintr(int descriptor, int operation) {
  int result;
  while ((result = flock(descriptor, operation)) != 0 && errno == EINTR) {
  }
  return result;
}

}  // namespace

bool AppendToSharedLog(const fs::path& log, std::string_view text) {
  // A log rotated between its opening and its lock is opened again.
  for (int tries = 0; tries < 100; ++tries) {
    const int descriptor = OpenAppendingDescriptor(log);
    if (descriptor < 0) return false;
    if (LockEintr(descriptor, LOCK_SH) == 0 && IsStillAt(descriptor, log)) {
      const bool written = WriteAll(descriptor, text);
      return close(descriptor) == 0 && written;
    }
    close(descriptor);
  }
  return false;
}

TSharedLogRun::TSharedLogRun(const fs::path& log) {
  const fs::path backup = log.string() + ".BAK";
  bool bRotated = false;
  for (int tries = 0; tries < 100; ++tries) {
    const int descriptor = OpenAppendingDescriptor(log);
    if (descriptor < 0) return;
    // Alone with the log (no other run holds it): the run rotates it, once,
    // then joins the runs that hold it. An empty log stays: another run has
    // just made it, and the ".BAK" holds the log of before. Every further
    // try follows a rotation by another run.
    struct stat status;
    const bool bAlone = flock(descriptor, LOCK_EX | LOCK_NB) == 0 && IsStillAt(descriptor, log);
    if (bAlone && !bRotated && fstat(descriptor, &status) == 0 && status.st_size > 0) {
      bRotated = true;
      rename(log.c_str(), backup.c_str());
      close(descriptor);
      continue;
    }
    if (LockEintr(descriptor, LOCK_SH) == 0 && IsStillAt(descriptor, log)) {
      m_nDescriptor = descriptor;
      return;
    }
    close(descriptor);
  }
}

TSharedLogRun::~TSharedLogRun() {
  if (m_nDescriptor >= 0) close(m_nDescriptor);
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

bool RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system without the flag: a hard link, which never replaces
  // either, then the old name goes.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

// The seal of the program's data files: the CRC-32, the seal after the
// content, its checks in memory and on disk with the files verified so far,
// the sealing of a written file and the sealed output stream.

#include "codecs/file_seal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "codecs/lz4_codec.h"
#include "platform/files.h"

namespace {

// Eight tables: the checksum takes eight bytes a step.
using TCrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Built at compile time. tables[0][i] is the checksum step for one byte i, its eight bits shifted
// out one by one; tables[k][i] is the same byte followed by k zero bytes, which lets Update look
// up eight bytes independently and XOR the results.
constexpr TCrcTables CRC_TABLES = [] {
  TCrcTables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0);
    tables[0][i] = crc;
  }
  for (uint32_t i = 0; i < 256; ++i)
    for (size_t k = 1; k < 8; ++k) tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
  return tables;
}();

constexpr char SEAL_MAGIC[4] = {'C', 'V', 's', '1'};
constexpr size_t READ_CHUNK = size_t(1) << 20;
// A file changed in the last seconds may change again without a new change
// time (the clock of the file times is coarse): it is not remembered.
constexpr int64_t SETTLED_NS = int64_t(2) * 1000 * 1000 * 1000;

// The files whose seal held in this run, by what would change with any write.
struct TFileIdentity {
  dev_t m_nDevice;
  ino_t m_nInode;
  off_t m_nSize;
  int64_t m_nModifiedNs;
  // Unlike the modification time, this one cannot be set back by a program that restores file
  // times, so an edit with a restored date still changes the identity.
  int64_t m_nChangedNs;
  auto operator<=>(const TFileIdentity&) const = default;
};

constexpr size_t MAX_REMEMBERED = 4096;
std::mutex g_VerifiedMutex;
std::set<TFileIdentity> g_Verified;

int64_t Nanoseconds(const timespec& time) { return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

TFileIdentity IdentityOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)};
}

bool WasVerified(const TFileIdentity& identity) {
  std::lock_guard lock(g_VerifiedMutex);
  return g_Verified.contains(identity);
}

void RememberVerified(const TFileIdentity& identity) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // A file changed at 10.0 s and checked at 11.5 s is not remembered, and neither is one whose
  // change time lies ahead of the clock, as the difference is then negative. It is merely read
  // again at the next check.
  if (Nanoseconds(now) - identity.m_nChangedNs < SETTLED_NS) return;
  std::lock_guard lock(g_VerifiedMutex);
  // The whole set is dropped when full; the cost is that those files are read once more.
  if (g_Verified.size() >= MAX_REMEMBERED) g_Verified.clear();
  g_Verified.insert(identity);
}

// pread may return fewer bytes than asked, so the loop goes on until length is used up; an end of
// file before that is a failure. The descriptor's own position does not move.
bool ReadAt(int descriptor, uint8_t* out, size_t length, uint64_t offset) {
  while (length > 0) {
    const ssize_t got = pread(descriptor, out, length, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    length -= size_t(got);
    offset += uint64_t(got);
  }
  return true;
}

bool WriteAt(int descriptor, const uint8_t* data, size_t length, uint64_t offset) {
  while (length > 0) {
    const ssize_t put = pwrite(descriptor, data, length, off_t(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    length -= size_t(put);
    offset += uint64_t(put);
  }
  return true;
}

// The checksum of the first `length` bytes of the file.
bool ChecksumOfFile(int descriptor, uint64_t length, uint32_t& crc) {
  std::vector<uint8_t> chunk(size_t(std::min<uint64_t>(length, READ_CHUNK)));
  TCrc32 sum;
  for (uint64_t offset = 0; offset < length;) {
    const size_t count = size_t(std::min<uint64_t>(length - offset, chunk.size()));
    if (!ReadAt(descriptor, chunk.data(), count, offset)) return false;
    sum.Update(chunk.data(), count);
    offset += count;
  }
  crc = sum.Value();
  return true;
}

// Whether the 16 bytes are a seal of a content of that length.
bool IsSealOf(const uint8_t* seal, uint64_t contentLength) {
  return std::memcmp(seal, SEAL_MAGIC, sizeof SEAL_MAGIC) == 0 && ReadLE<uint64_t>(seal + 8) == contentLength;
}

}  // namespace

// The state carries over between calls, so content fed in pieces of any size gives the same
// checksum as in one call.
void TCrc32::Update(const void* data, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const TCrcTables& t = CRC_TABLES;
  uint32_t crc = m_nState;
  for (; length >= 8; p += 8, length -= 8) {
    // The running checksum is folded into the first four bytes. The first byte has seven more
    // behind it in this step and so uses t[7]; the last has none and uses t[0].
    const uint32_t low = ReadLE<uint32_t>(p) ^ crc;
    const uint32_t high = ReadLE<uint32_t>(p + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; length > 0; ++p, --length) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  m_nState = crc;
}

uint32_t Crc32(const void* data, size_t length) {
  TCrc32 crc;
  crc.Update(data, length);
  return crc.Value();
}

TFileSeal EncodeFileSeal(uint32_t crc, uint64_t contentLength) {
  TFileSeal seal{};
  std::memcpy(seal.data(), SEAL_MAGIC, sizeof SEAL_MAGIC);
  WriteLE<uint32_t>(seal.data() + 4, crc);
  WriteLE<uint64_t>(seal.data() + 8, contentLength);
  return seal;
}

TFileSeal FileSealOf(const void* content, size_t length) { return EncodeFileSeal(Crc32(content, length), length); }

// Without the mark the data is Unsealed; with the mark, a wrong length or checksum makes it
// Damaged. For 100 bytes the seal starts at 84, and its length field must say 84.
TSealCheck CheckSealedBytes(const void* data, size_t size) {
  if (size < FILE_SEAL_BYTES) return TSealCheck::Unsealed;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const uint8_t* seal = bytes + size - FILE_SEAL_BYTES;
  if (std::memcmp(seal, SEAL_MAGIC, sizeof SEAL_MAGIC) != 0) return TSealCheck::Unsealed;
  const uint64_t content = size - FILE_SEAL_BYTES;
  if (!IsSealOf(seal, content) || Crc32(bytes, size_t(content)) != ReadLE<uint32_t>(seal + 4))
    return TSealCheck::Damaged;
  return TSealCheck::Sealed;
}

// The string is shortened only when the result is Sealed; otherwise it keeps all its bytes.
TSealCheck TakeOffSeal(std::string& bytes) {
  const TSealCheck check = CheckSealedBytes(bytes.data(), bytes.size());
  if (check == TSealCheck::Sealed) bytes.resize(bytes.size() - FILE_SEAL_BYTES);
  return check;
}

TSealCheck CheckSealedFile(std::FILE* file) {
  if (!file) return TSealCheck::Failed;
  // The stream's buffer is dropped and its position set back at the end.
  struct TRewind {
    std::FILE* m_pFile;
    ~TRewind() { std::rewind(m_pFile); }
  } rewindAtEnd{file};
  std::fflush(file);
  const int descriptor = fileno(file);
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return TSealCheck::Failed;
  const uint64_t size = uint64_t(status.st_size);
  if (size < FILE_SEAL_BYTES) return TSealCheck::Unsealed;
  // Taken before the content is read: a write during the check gives the file a later change time,
  // so the entry remembered at the end no longer matches it.
  const TFileIdentity identity = IdentityOf(status);
  if (WasVerified(identity)) return TSealCheck::Sealed;
  uint8_t seal[FILE_SEAL_BYTES];
  if (!ReadAt(descriptor, seal, sizeof seal, size - FILE_SEAL_BYTES)) return TSealCheck::Failed;
  // Tested apart from IsSealOf, which would not tell a missing mark (Unsealed) from a wrong length
  // (Damaged).
  if (std::memcmp(seal, SEAL_MAGIC, sizeof SEAL_MAGIC) != 0) return TSealCheck::Unsealed;
  const uint64_t content = size - FILE_SEAL_BYTES;
  if (!IsSealOf(seal, content)) return TSealCheck::Damaged;
  uint32_t crc = 0;
  if (!ChecksumOfFile(descriptor, content, crc)) return TSealCheck::Failed;
  if (crc != ReadLE<uint32_t>(seal + 4)) return TSealCheck::Damaged;
  RememberVerified(identity);
  return TSealCheck::Sealed;
}

TSealCheck CheckSealedFile(const std::filesystem::path& path) {
  const TOpenedFile opened = OpenRegularFile(path, {.m_nMaxBytes = UINT64_MAX});
  if (opened.Result() != TFileRead::Done) return TSealCheck::Failed;
  return CheckSealedFile(opened.File());
}

bool SealFile(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the open
  // from waiting on a special file, which the S_ISREG test then turns away.
  const int descriptor = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct TClose {
    int m_nDescriptor;
    ~TClose() { close(m_nDescriptor); }
  } closeAtEnd{descriptor};
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const uint64_t size = uint64_t(status.st_size);
  uint64_t content = size;
  if (size >= FILE_SEAL_BYTES) {
    uint8_t last[FILE_SEAL_BYTES];
    if (!ReadAt(descriptor, last, sizeof last, size - FILE_SEAL_BYTES)) return false;
    // A file of 116 bytes ending in a seal for 100 is sealed afresh over its first 100, the old
    // seal overwritten; the old checksum is not compared, so changed content gets a new one. A
    // last block that is no seal of this length counts as content.
    if (IsSealOf(last, size - FILE_SEAL_BYTES)) content = size - FILE_SEAL_BYTES;
  }
  uint32_t crc = 0;
  if (!ChecksumOfFile(descriptor, content, crc)) return false;
  const TFileSeal seal = EncodeFileSeal(crc, content);
  // fsync comes last so that it covers both the seal and the final length.
  return WriteAt(descriptor, seal.data(), seal.size(), content) &&
         ftruncate(descriptor, off_t(content + FILE_SEAL_BYTES)) == 0 && fsync(descriptor) == 0;
}

std::string SealFailureText(TSealCheck check) {
  switch (check) {
    case TSealCheck::Sealed: break;
    case TSealCheck::Unsealed:
      return "the file carries no checksum (it was written by an older version of the program, or by another "
             "one); it was not read.";
    case TSealCheck::Damaged:
      return "the file's checksum does not match its content (it is damaged or was altered); it was not read.";
    case TSealCheck::Failed: return "the file could not be read to check its checksum; it was not read.";
  }
  return "the file's checksum holds.";
}

std::string SealRefusalText(const std::string& path, TSealCheck check) { return path + ": " + SealFailureText(check); }

// The stream buffer of a sealed output: unbuffered, every write passed on
// to the target and counted into the checksum.
class TSealedOutput::TBuffer : public std::streambuf {
 public:
  explicit TBuffer(std::streambuf* target) : m_pTarget(target) {}

  TCrc32 m_Crc;
  uint64_t m_nLength = 0;
  bool m_bFailed = false;

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    // Only the bytes the target took are counted, so checksum and length describe what was really
    // passed on; a short write sets m_bFailed for good, and Close reports it.
    const std::streamsize written = m_pTarget ? m_pTarget->sputn(data, count) : 0;
    if (written > 0) {
      m_Crc.Update(data, size_t(written));
      m_nLength += uint64_t(written);
    }
    if (written != count) m_bFailed = true;
    return written;
  }
  // No put area is set, so single characters arrive here. An eof argument means there is nothing
  // to write, and the answer must then differ from eof, which would signal failure.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  int sync() override { return m_pTarget && m_pTarget->pubsync() == 0 ? 0 : -1; }

 private:
  std::streambuf* m_pTarget;
};

TSealedOutput::TSealedOutput(std::ostream& target)
    : m_Target(target), m_pBuffer(std::make_unique<TBuffer>(target.rdbuf())), m_Stream(m_pBuffer.get()) {
  // A target already in error makes the sealed stream bad from the start, so Close returns false.
  if (!target.good()) m_Stream.setstate(std::ios::badbit);
}

// Defined here because unique_ptr needs the complete TBuffer to delete it. It writes no seal:
// output without a call to Close stays unsealed.
TSealedOutput::~TSealedOutput() = default;

// To be called once, after the last write. The seal goes straight to the target, past the buffer,
// so it does not count into its own checksum or length; it is attempted even after a failed write,
// and the result is then false.
bool TSealedOutput::Close() {
  const TFileSeal seal = EncodeFileSeal(m_pBuffer->m_Crc.Value(), m_pBuffer->m_nLength);
  m_Target.write(reinterpret_cast<const char*>(seal.data()), std::streamsize(seal.size()));
  return !m_pBuffer->m_bFailed && m_Stream.good() && m_Target.good();
}

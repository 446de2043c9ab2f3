#pragma once
// The seal of the program's data files: every file the program writes and
// reads back as data (precalculated data, packed or plain; saved temporary
// registers; solved-problems databases) ends with a 16-byte seal over all
// the bytes before it, and a reader takes the file only when the seal holds.
// A file cut short, grown, damaged or altered by hand is refused, and so is
// a file without a seal (written before files were sealed, or by something
// else): no value of such a file reaches a search.
//
// The seal, after the content (all integers little-endian):
//   +0  4  "CVs1"
//   +4  4  u32 CRC-32 of the content (the polynomial of zip and PNG)
//   +8  8  u64 length of the content in bytes
// It stands after the content rather than in a header: the layouts of the
// files fix the offset of every value, and those stay as they were.
//
// A checksum catches damage and careless edits, not a forger who computes
// it anew: precalculated data are also checked value by value against their
// successors when they are loaded (registers/global/load_check.h), and where
// the data alone would give an answer (the pre-screen of the mate search
// from a shown position), the search proves it before it is shown.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// CRC-32 computed piece by piece; Value() is the checksum of everything so far.
class TCrc32 {
 public:
  void Update(const void* data, size_t length);
  uint32_t Value() const { return ~m_nState; }

 private:
  uint32_t m_nState = 0xFFFFFFFFu;
};

uint32_t Crc32(const void* data, size_t length);

constexpr size_t FILE_SEAL_BYTES = 16;
using TFileSeal = std::array<uint8_t, FILE_SEAL_BYTES>;

// The seal of a content of that length and checksum, and of a content in memory.
TFileSeal EncodeFileSeal(uint32_t crc, uint64_t contentLength);
TFileSeal FileSealOf(const void* content, size_t length);

enum class TSealCheck : uint8_t {
  Sealed,    // the seal holds: the content is everything before it
  Unsealed,  // no seal at the end
  Damaged,   // a seal that does not fit the content
  Failed,    // the file could not be read
};

// The seal of bytes held in memory; when Sealed, the content is the first
// size - FILE_SEAL_BYTES bytes.
TSealCheck CheckSealedBytes(const void* data, size_t size);
// The same for a whole file's bytes in a string, the seal taken off when it holds.
TSealCheck TakeOffSeal(std::string& bytes);

// The seal of an open file, its content read through once from the start;
// the file is left at its start. A file verified earlier in the run and not
// changed since (the same file, size and change time) is not read again.
TSealCheck CheckSealedFile(std::FILE* file);
// The same for the file at the path (read through a link, never a pipe).
TSealCheck CheckSealedFile(const std::filesystem::path& path);

// Seals the file written at the path: a seal at its end is made anew for
// the content as it is now, else one is added. Never through a link at the
// name. False when the file cannot be read or written.
bool SealFile(const std::filesystem::path& path);

// Why a file was refused: "the file carries no checksum ...; it was not
// read.", and the same after the file's path and ": ".
std::string SealFailureText(TSealCheck check);
std::string SealRefusalText(const std::string& path, TSealCheck check);

// An output stream whose content is sealed: what is written to Stream()
// goes on to the target, and Close() writes the seal after it.
class TSealedOutput {
 public:
  explicit TSealedOutput(std::ostream& target);
  ~TSealedOutput();
  TSealedOutput(const TSealedOutput&) = delete;
  TSealedOutput& operator=(const TSealedOutput&) = delete;

  std::ostream& Stream() { return m_Stream; }
  // False when a write to the target failed, the seal's included.
  bool Close();

 private:
  class TBuffer;
  std::ostream& m_Target;
  std::unique_ptr<TBuffer> m_pBuffer;
  std::ostream m_Stream;
};

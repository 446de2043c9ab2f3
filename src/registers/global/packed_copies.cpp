// Packed copies of precalculated data and the offers to prepare them.

#include "registers/global/packed_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "platform/files.h"
#include "registers/global/global_register.h"

namespace {

constexpr uint64_t BUCKET_BYTES = 0x1000000;
constexpr size_t PACKED_FILE_HEADER = 32;
// Has to equal the block length CollectMaxMateIndexes uses when it reads the image.
constexpr uint32_t RUN_BLOCK = 2048;
// A run is written as its length plus 126, so 128 gives 0xFE, the last repeat byte.
constexpr uint32_t LONGEST_RUN = 128;
constexpr uint8_t FIRST_REPEAT = 0x80, LAST_REPEAT = 0xFE;
constexpr int SIMPLE_OFFER_LETTERS = 3;

// A packed copy is written beside its name, sealed (codecs/file_seal.h) and
// renamed into place only when whole, so a failed write leaves whatever the
// name held as it was. A name that holds something other than a regular
// file (a device, a pipe, a folder) is never replaced.
class TPackedCopyFile {
 public:
  // Leaves the stream null when the name cannot be used or the partial file cannot be opened, so
  // callers must test Stream() before writing or committing.
  explicit TPackedCopyFile(const std::string& target) : m_Target(target), m_Partial(PartialFilePath(target)) {
    struct stat existing;
    // lstat looks at the name itself, so a symbolic link counts as something other than a regular
    // file.
    if (::lstat(m_Target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return;
    ::unlink(m_Partial.c_str());
    m_pFile = OpenForWriting(m_Partial, TCreation::New);
  }
  // Covers the early returns of the writers: an uncommitted copy is closed and its partial file
  // removed.
  ~TPackedCopyFile() {
    if (m_pFile) std::fclose(m_pFile);
    if (!m_bCommitted) ::unlink(m_Partial.c_str());
  }
  // A second object would close the same stream and remove the same partial file.
  TPackedCopyFile(const TPackedCopyFile&) = delete;
  TPackedCopyFile& operator=(const TPackedCopyFile&) = delete;

  std::FILE* Stream() const { return m_pFile; }

  // The copy sealed and put in place when `written` and its closing
  // succeed; false, with the name unchanged, otherwise.
  bool Commit(bool written) {
    // Closing comes first, since it flushes the buffered bytes that the seal has to cover, and a
    // full disk may show up only now.
    const bool closed = std::fclose(m_pFile) == 0;
    // Keeps the destructor from closing the stream a second time.
    m_pFile = nullptr;
    const bool sealed = written && closed && SealFile(m_Partial);
    std::error_code error;
    if (sealed) std::filesystem::rename(m_Partial, m_Target, error);
    m_bCommitted = sealed && !error;
    return m_bCommitted;
  }

 private:
  std::filesystem::path m_Target;
  std::filesystem::path m_Partial;
  std::FILE* m_pFile = nullptr;
  bool m_bCommitted = false;
};

bool WriteAll(std::FILE* file, const void* data, size_t bytes) { return std::fwrite(data, 1, bytes, file) == bytes; }

bool Ask(const std::string& text) {
  return CurrentHost().MessageBox(QuestionCaption(), text, TMessageButtons::YesNo, TMessageAnswer::No) ==
         TMessageAnswer::Yes;
}

void Tell(const char* caption, const std::string& text) {
  CurrentHost().MessageBox(caption, text, TMessageButtons::Ok, TMessageAnswer::Ok);
}

}  // namespace

// "a.bin" becomes "a.bin.packed.lzw", and "a.LZ4" becomes "a.packed.lz4". The cut is at the last
// dot even when ".LZ4" stands earlier in the name.
bool GetPackedFileName(const std::string& name, std::string& packed, bool bLZW) {
  const char* suffix = bLZW ? ".packed.lzw" : ".packed.lz4";
  if (name.find(".LZ4") != std::string::npos) packed = name.substr(0, name.rfind('.')) + suffix;
  else packed = name + suffix;
  return true;
}

bool WritePackedLZ4eBlock(const uint8_t* data, size_t size, const std::string& fileName) {
  uint8_t* packed = nullptr;
  size_t packedLength = 0;
  if (!EncodeLZ4eBlock(data, size, packed, packedLength)) return false;
  // The encoder's buffer belongs to this function from here on and is released with free on each
  // return.
  std::unique_ptr<uint8_t, decltype(&std::free)> owned(packed, &std::free);
  TPackedCopyFile copy(fileName);
  if (!copy.Stream()) return false;
  return copy.Commit(WriteAll(copy.Stream(), packed, packedLength));
}

// Reads from the source's current position, so callers rewind it first. The file is a 32-byte
// header, a table of one eight-byte offset per bucket and then the packed buckets. Header and
// table are known only at the end, so zeros hold their place until then.
bool WritePackedLZ4eFile(const std::string& fileName, std::FILE* source, uint64_t size, uint16_t flags) {
  // Rounds up: 40 MiB needs 3 buckets, which puts the end of the table at 32 + 24 = 56.
  const uint64_t buckets = (size + BUCKET_BYTES - 1) / BUCKET_BYTES;
  const size_t tableEnd = PACKED_FILE_HEADER + 8 * size_t(buckets);
  std::vector<uint8_t> head(tableEnd, 0), input;
  // The encoder asks room for incompressible data.
  const size_t workBytes = LZ4ContainerCapacity(BUCKET_BYTES);
  uint8_t* work = static_cast<uint8_t*>(std::malloc(std::max(tableEnd, workBytes)));
  if (!work) return false;
  std::unique_ptr<uint8_t, decltype(&std::free)> owned(work, &std::free);
  TPackedCopyFile copy(fileName);
  std::FILE* file = copy.Stream();
  if (!file) return false;
  bool ok = WriteAll(file, head.data(), head.size());
  uint64_t streamBytes = 0, packedBytes = 0;
  for (uint64_t bucket = 0; ok && bucket < buckets; ++bucket) {
    // The last bucket takes what is left; 40 MiB splits into 16, 16 and 8 MiB.
    const size_t length = size_t(std::min(BUCKET_BYTES, size - packedBytes));
    input.resize(length);
    // Goes in as the room in the buffer and comes back as the packed length, so it is set anew for
    // each bucket.
    size_t out = workBytes;
    uint8_t* buffer = work;
    // Each bucket is stored without its block header, and the length test keeps the subtraction
    // from wrapping below zero.
    ok = std::fread(input.data(), 1, length, source) == length &&
         EncodeLZ4eBlockNoShrink(input.data(), length, buffer, out) && out >= LZ4_BLOCK_HEADER &&
         WriteAll(file, buffer + LZ4_BLOCK_HEADER, out - LZ4_BLOCK_HEADER);
    if (!ok) break;
    // Offsets count from the start of the file. With 3 buckets, the first two packed to 100 and
    // 200 bytes, the table holds 56, 156 and 356.
    WriteLE<uint64_t>(head.data() + PACKED_FILE_HEADER + 8 * bucket, tableEnd + streamBytes);
    streamBytes += out - LZ4_BLOCK_HEADER;
    packedBytes += length;
    // Opened and closed for each bucket, so the progress can be read while packing goes on. The
    // divisions are sound because a bucket exists only when size is above 0.
    if (std::FILE* log = OpenForWriting(fileName + ".log")) {
      std::fprintf(log, "Compressed bucket %zd. Packed %llu of %llu (%llu%%). Compression ratio %0.1f%%\n",
                   size_t(bucket), (unsigned long long)packedBytes, (unsigned long long)size,
                   (unsigned long long)(packedBytes * 100 / size), double(32 + streamBytes) * 100 / double(packedBytes));
      std::fclose(log);
    }
  }
  if (ok) {
    // Counts the header and the packed buckets but not the offset table.
    WriteLE<uint64_t>(head.data(), PACKED_FILE_HEADER + streamBytes);
    WriteLE<uint64_t>(head.data() + 8, size);
    WriteLE<uint64_t>(head.data() + 16, BUCKET_BYTES);
    WriteLE<uint16_t>(head.data() + 24, flags);
    std::memcpy(head.data() + 28, "LZ4e", 4);
    // Overwrites the zeros written at the start with the same number of bytes, so the buckets
    // behind them stay as they are.
    ok = std::fseek(file, 0, SEEK_SET) == 0 && WriteAll(file, head.data(), head.size());
  }
  return copy.Commit(ok);
}

// Writes each run as its value and, from length 2 on, one repeat byte. Four values of 5 become 05
// 82, since 4 + 126 = 0x82.
bool BuildRunLengthImage(const uint8_t* values, uint64_t count, std::string& image) {
  // 2048 values fill one block and 2049 need two; no values need none.
  const uint64_t blocks = count ? (count - 1) / RUN_BLOCK + 1 : 0;
  std::vector<uint32_t> offsets(blocks, 0);
  std::string stream;
  for (uint64_t s = 0; s < count;) {
    const uint8_t c = values[s];
    // Such a value would be read back as a repeat byte. 0xFF lies outside the range and is stored
    // as a literal.
    if (c >= FIRST_REPEAT && c <= LAST_REPEAT) return false;
    stream += char(c);
    // Runs stop at the block's last index, so each block starts with a literal and can be decoded
    // alone. For s = 2050 the last index is 4095.
    const uint64_t blockLast = s / RUN_BLOCK * RUN_BLOCK + RUN_BLOCK - 1;
    uint64_t run = 1;
    while (run < LONGEST_RUN && s + run <= blockLast && s + run < count && values[s + run] == c) ++run;
    if (run >= 2) stream += char(run + 126);
    s += run;
    // Once a block is full, the next one starts at the current stream length, counted without the
    // head. The first offset stays 0, and the second test keeps a count that is a multiple of 2048
    // from writing past the table.
    if ((s - 1) == blockLast && s / RUN_BLOCK < blocks) offsets[s / RUN_BLOCK] = uint32_t(stream.size());
  }
  const uint64_t size = stream.size() + 4 * blocks + 8;
  // What remains after taking off the stream is the head: two words and the offsets.
  image.assign(size_t(size - stream.size()), '\0');
  uint8_t* head = reinterpret_cast<uint8_t*>(image.data());
  WriteLE<uint32_t>(head, uint32_t(size));
  WriteLE<uint32_t>(head + 4, uint32_t(blocks));
  for (uint64_t b = 0; b < blocks; ++b) WriteLE<uint32_t>(head + 8 + 4 * b, offsets[b]);
  image += stream;
  return true;
}

// Has a lasting effect: a register read from disk is first brought into memory and stays there,
// even if the user then declines the copy.
bool TGlobalRegister::WriteSimplePackedFile(const std::string& path) {
  const uint64_t count = GetPositionCount();
  if (m_pDataFile && !m_pData) {
    if (m_nDataFileBytes < count) return false;  // a short file: its seal would pass for values
    uint8_t* data = static_cast<uint8_t*>(std::malloc(size_t(count)));
    if (!data) {
      Tell(ErrorCaption(), "Not enough memory");
      return false;
    }
    std::rewind(m_pDataFile);
    if (std::fread(data, 1, size_t(count), m_pDataFile) != count) {
      std::free(data);
      Tell(ErrorCaption(), SelectLangText("Błąd odczytu danych", "Error reading data from disk", "Error reading data from disk"));
      return false;
    }
    // The register changes over only after the whole read succeeded, so a failure above leaves it
    // working from its file.
    std::fclose(m_pDataFile);
    m_pDataFile = nullptr;
    m_pData = data;
    m_nDataBytes = count;
    m_nStorageKind = GLOBAL_REGISTER_ARRAY;
  }
  std::string image;
  // The image is built before the question, because the question shows its size: 250 bytes for
  // 1000 values reads as 25.00%.
  if (!m_pData || !BuildRunLengthImage(m_pData, std::min<uint64_t>(count, m_nDataBytes), image)) return false;
  char ratio[128];
  std::snprintf(ratio, sizeof ratio, "Possible mem.save ratio = %0.2f%%. Continue?",
                100.0 * double(image.size()) / double(count ? count : 1));
  if (!Ask(ratio)) return false;
  std::string name;
  if (!GetPackedFileName(path, name, false) ||
      !WritePackedLZ4eBlock(reinterpret_cast<const uint8_t*>(image.data()), image.size(), name)) {
    Tell(InformationCaption(), SelectLangText("Wystąpił błąd", "An error occurred", "An error occurred"));
    return false;
  }
  return true;
}

// Makes up to three offers, each needing a higher setting and a higher level than the one before:
// the simple copy from 1, LZW from 2, LZ4e from 3. The simple copy is for exactly three letters,
// the others for three or more.
void TGlobalRegister::OfferPackedVersion(const std::string& path, int level) {
  const uint8_t asking = g_nAskForGlobalRegisterRecompression.load();
  if (asking == 0) return;
  const int letters = GetLetterCount();
  // The order of the tests matters: the user is asked only when the offer applies, and the file is
  // written only after a yes.
  if (level >= 1 && letters == SIMPLE_OFFER_LETTERS &&
      Ask(SelectLangText("Czy przygotować spakowaną wersję (simple for random access) danych pliku ",
                         "Should prepare a compressed version (simple for random access) of file ",
                         "Should prepare a compressed version (simple for random access) of file ") +
          path) &&
      WriteSimplePackedFile(path))
    Tell(InformationCaption(), SelectLangText("Gotowe", "Done", "Done"));
  // Tested after the simple offer, which can itself turn the register into a plain array in
  // memory.
  if (m_nStorageKind != GLOBAL_REGISTER_ARRAY) return;
  // A register with a combination index and two-byte values gets 2 + 4 = 6.
  const uint16_t flags = uint16_t((m_bCombinationIndex ? 2 : 0) | (m_nValueWidth == 2 ? 4 : 0));
  if (asking > 1 && level >= 2 && letters >= SIMPLE_OFFER_LETTERS &&
      Ask(SelectLangText("Czy przygotować spakowaną wersję (LZW for random access) danych pliku ",
                         "Should prepare a compressed version (LZW for random access) of file",
                         "Should prepare a compressed version (LZW for random access) of file") +
          path)) {
    using namespace RandomAccessLZWBuffer;
    std::unique_ptr<CRandomAccessPackedBufferBase> buffer;
    // The buffer's element type has to match the width of the stored values.
    if (m_nValueWidth == 2) buffer = std::make_unique<CRandomAccessLZWBuffer<unsigned short, 16384, 0, 1, 0, 0>>();
    else buffer = std::make_unique<CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>>();
    std::string name;
    GetPackedFileName(path, name, true);
    const uint64_t count = GetPositionCount();
    bool ok;
    // The simple offer may have closed the data file, in which case the values are packed from
    // memory.
    if (m_pDataFile) {
      std::rewind(m_pDataFile);
      // The file must hold a full set of values before packing starts; a shorter one is reported
      // as an error.
      ok = m_nDataFileBytes >= count * m_nValueWidth && buffer->PackFileToFile(name, m_pDataFile, count, flags);
    } else {
      ok = m_pData && m_nDataBytes >= count * m_nValueWidth && buffer->Pack(count, m_pData, true, 0, 0) &&
           buffer->SaveToFile(name, true, flags);
    }
    if (!ok) Tell(InformationCaption(), SelectLangText("Wystąpił błąd.", "An error occurred.", "An error occurred."));
  }
  if (asking > 2 && level >= 3 && letters >= SIMPLE_OFFER_LETTERS &&
      Ask(std::string("Czy przygotować spakowaną wersję (LZ4e for random access) danych pliku ") + path) &&
      m_pDataFile && m_nDataFileBytes >= GetPositionCount() * m_nValueWidth) {
    std::string name;
    GetPackedFileName(path, name, false);
    // The LZW packing may have moved the read position, and the writer starts wherever the source
    // stands.
    std::rewind(m_pDataFile);
    if (!WritePackedLZ4eFile(name, m_pDataFile, GetPositionCount() * m_nValueWidth, flags))
      Tell(InformationCaption(), SelectLangText("Wystąpił błąd.", "An error occurred.", "An error occurred."));
  }
}

// Random-access LZW buffers: the unpacking errors, a large file packed chunk
// by chunk, the buffer types the data files use, and the packed image read
// from and written to its file.

#include "codecs/random_access_lzw_buffer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/host.h"
#include "app/settings.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "platform/files.h"

namespace RandomAccessLZWBuffer {

namespace {

struct TClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
struct TFree {
  void operator()(void* p) const { std::free(p); }
};

constexpr uint64_t PLAIN_DICTIONARY = uint64_t(1) << 63;

}  // namespace

// The text exists in Polish and English only.
void ReportUnpackError() {
  const bool polish = g_nLanguageId.load(std::memory_order_relaxed) == 0;
  CurrentHost().MessageBox(SelectLangText("Błąd", "Error", "Помилка"),
                           polish ? "Błąd podczas rozpakowywania danych LZW do pamięci"
                                  : "Error unpacking LZW data",
                           TMessageButtons::Ok, TMessageAnswer::Ok);
}

void ThrowDamagedBlock() { throw std::string("Error unpacking LZW data"); }

// Each chunk is packed in memory, its streams appended to the file and its
// block offsets moved to their place there; header and table come last.
template <typename T, unsigned N, int Zero3, unsigned F, unsigned U, int Zero6>
bool CRandomAccessLZWBuffer<T, N, Zero3, F, U, Zero6>::PackFileToFile(
    const std::filesystem::path& path, std::FILE* input, uint64_t entries, uint16_t flags) {
  const uint64_t blocks = entries / N + (entries % N != 0);
  if (blocks > 0xFFFFFFFF) return false;
  const size_t chunkEntries = size_t(std::clamp<uint64_t>(entries, 1, CHUNK_ENTRIES));
  std::unique_ptr<T, TFree> chunk(static_cast<T*>(std::malloc(chunkEntries * sizeof(T))));
  std::unique_ptr<std::FILE, TClose> out(OpenForWriting(path));
  if (!chunk || !out) return false;
  std::vector<uint8_t> table(TPackedLZWImage::HEADER + 8 * size_t(blocks));
  if (std::fwrite(table.data(), 1, table.size(), out.get()) != table.size()) return false;
  uint64_t fileSize = table.size();
  uint8_t* nextOffset = table.data() + TPackedLZWImage::HEADER;
  for (uint64_t done = 0; done < entries;) {
    const size_t count = size_t(std::min<uint64_t>(chunkEntries, entries - done));
    if (std::fread(chunk.get(), sizeof(T), count, input) != count ||
        !Pack(count, chunk.get(), false, 0, 0))
      return false;
    const uint64_t streamsStart = m_image.TableEnd();
    const size_t streams = size_t(m_image.Size() - streamsStart);
    if (std::fwrite(m_image.Data() + streamsStart, 1, streams, out.get()) != streams) return false;
    for (uint32_t block = 0; block < m_image.Blocks(); ++block, nextOffset += 8)
      WriteLE<uint64_t>(nextOffset, m_image.BlockOffset(block) - streamsStart + fileSize);
    fileSize += streams;
    done += count;
  }
  WriteLE<uint64_t>(table.data(), fileSize | (m_plain ? PLAIN_DICTIONARY : 0));
  WriteLE<uint64_t>(table.data() + 8, entries);
  WriteLE<uint32_t>(table.data() + 16, N);
  WriteLE<uint16_t>(table.data() + 24, flags);
  const bool written = fseeko(out.get(), 0, SEEK_SET) == 0 &&
                       std::fwrite(table.data(), 1, table.size(), out.get()) == table.size();
  // The header is written last, so the seal comes over the finished file.
  return std::fclose(out.release()) == 0 && written && SealFile(path);
}

template class CRandomAccessLZWBuffer<unsigned char, 8192, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned short, 8192, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned char, 16384, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned short, 16384, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;
template class CRandomAccessLZWBuffer<unsigned short, 16384, 0, 1, 0, 0>;

}  // namespace RandomAccessLZWBuffer

// The packed image.
std::mutex g_csPackedBlockRead;

namespace RandomAccessLZWBuffer {

namespace {

constexpr uint64_t MAX_BLOCKS = 0xFFFFFFFF;

bool SeekTo(std::FILE* file, uint64_t offset) {
  return fseeko(file, off_t(offset), SEEK_SET) == 0;
}

}  // namespace

void TPackedLZWImage::TFree::operator()(void* p) const { std::free(p); }
void TPackedLZWImage::TClose::operator()(std::FILE* f) const { std::fclose(f); }

uint64_t TPackedLZWImage::BlockOffset(uint32_t block) const {
  return ReadLE<uint64_t>(m_data.get() + HEADER + 8 * size_t(block));
}

uint32_t TPackedLZWImage::BlockEntries(uint32_t block) const {
  return uint32_t(std::min<uint64_t>(m_blockLength, m_entries - uint64_t(block) * m_blockLength));
}

uint64_t TPackedLZWImage::MemorySize() const { return m_data ? m_size + 8 : 8; }

uint64_t TPackedLZWImage::ResidentMemorySize() const {
  return IsDiskBacked() ? 8 * uint64_t(m_blocks) + HEADER + 8 : MemorySize();
}

uint32_t TPackedLZWImage::UserValue() const {
  return m_data ? ReadLE<uint32_t>(m_data.get() + 20) : 0;
}

void TPackedLZWImage::SetUserValue(uint32_t value) {
  if (m_data) WriteLE<uint32_t>(m_data.get() + 20, value);
}

void TPackedLZWImage::Reset() {
  m_data.reset();
  m_file.reset();
  m_size = m_entries = 0;
  m_blocks = 0;
}

TPackedLZWHeader ReadPackedLZWHeader(const uint8_t* header) {
  const uint64_t first = ReadLE<uint64_t>(header);
  return {first & ~PLAIN_DICTIONARY, bool(first & PLAIN_DICTIONARY), ReadLE<uint64_t>(header + 8),
          ReadLE<uint32_t>(header + 16), ReadLE<uint16_t>(header + 24)};
}

uint64_t LargestPackedLZWImage(uint64_t entries, uint32_t blockEntries) {
  // Per block its offset and at most the room the packer gives it (its
  // entries and 8 bytes), and the packer's slack of 32 bytes a chunk of
  // the file packer.
  const uint64_t blocks = blockEntries ? entries / blockEntries + (entries % blockEntries != 0) : 0;
  return TPackedLZWImage::HEADER + blocks * (uint64_t(blockEntries) + 48);
}

// Reads and checks the header into a fresh header-and-table allocation.
bool TPackedLZWImage::ReadHeader(std::FILE* file, TExpectedLayout layout) {
  uint8_t header[HEADER];
  if (std::fread(header, 1, HEADER, file) != HEADER) return false;
  const TPackedLZWHeader announced = ReadPackedLZWHeader(header);
  m_size = announced.m_nImageSize;
  m_entries = announced.m_nEntries;
  m_blockLength = layout.blockLength;
  const uint64_t blocks = m_entries / layout.blockLength + (m_entries % layout.blockLength != 0);
  // A file packed with the other initial dictionary would decode to garbage.
  if (announced.m_nBlockEntries != layout.blockLength || announced.m_bPlainDictionary != layout.plainDictionary ||
      m_size < HEADER || blocks > std::min(MAX_BLOCKS, (m_size - HEADER) / 8))
    return false;
  // A damaged header may claim an image larger than the file: nothing is
  // allocated for what the file cannot hold.
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || uint64_t(status.st_size) < m_size) return false;
  m_blocks = uint32_t(blocks);
  m_data.reset(static_cast<uint8_t*>(std::malloc(TableEnd())));
  if (!m_data) return false;
  std::memcpy(m_data.get(), header, HEADER);
  WriteLE<uint64_t>(m_data.get(), m_size);
  return true;
}

// Reads the rest of the file after the header into the image.
bool TPackedLZWImage::ReadBody(std::FILE* file, size_t bytes) {
  return std::fread(m_data.get() + HEADER, 1, bytes - HEADER, file) == bytes - HEADER;
}

bool TPackedLZWImage::OffsetsAreOrdered() const {
  uint64_t previous = TableEnd();
  for (uint32_t block = 0; block < m_blocks; ++block) {
    const uint64_t offset = BlockOffset(block);
    if (offset < previous || offset > m_size) return false;
    previous = offset;
  }
  return true;
}

bool TPackedLZWImage::Load(const std::filesystem::path& path, bool keepOnDisk, TExpectedLayout layout) {
  Reset();
  // Data may be linked in from elsewhere, but only a regular file is read:
  // a pipe would block the reader.
  TOpenedFile opened = OpenRegularFile(path, {.m_nMaxBytes = UINT64_MAX});
  // Only a sealed image of the size its header announces is read, and its
  // seal is checked on this very file, once its size is known to fit.
  struct stat status;
  uint8_t header[HEADER];
  if (!opened.File() || fstat(fileno(opened.File()), &status) != 0 ||
      pread(fileno(opened.File()), header, HEADER, 0) != ssize_t(HEADER))
    return false;
  const uint64_t fileLength = uint64_t(status.st_size) - FILE_SEAL_BYTES;  // the image, not its seal
  if (ReadPackedLZWHeader(header).m_nImageSize != fileLength || CheckSealedFile(opened.File()) != TSealCheck::Sealed)
    return false;
  std::unique_ptr<std::FILE, TClose> file(opened.Release());
  if (!ReadHeader(file.get(), layout) || m_size > fileLength) {
    Reset();
    return false;
  }
  // Memory mode falls back to disk mode when the whole image cannot be held.
  void* whole = keepOnDisk ? nullptr : std::realloc(m_data.get(), size_t(m_size));
  if (whole) {
    m_data.release();
    m_data.reset(static_cast<uint8_t*>(whole));
  }
  const bool ok = ReadBody(file.get(), whole ? size_t(m_size) : TableEnd()) && OffsetsAreOrdered();
  if (!ok) {
    Reset();
    return false;
  }
  if (!whole) m_file = std::move(file);
  return true;
}

bool TPackedLZWImage::CopyStreamsFromFile(std::FILE* out) const {
  std::vector<uint8_t> chunk(1 << 20);
  std::lock_guard lock(g_csPackedBlockRead);
  if (!SeekTo(m_file.get(), TableEnd())) return false;
  for (uint64_t left = m_size - TableEnd(); left;) {
    const size_t n = size_t(std::min<uint64_t>(left, chunk.size()));
    if (std::fread(chunk.data(), 1, n, m_file.get()) != n || std::fwrite(chunk.data(), 1, n, out) != n)
      return false;
    left -= n;
  }
  return true;
}

bool TPackedLZWImage::Save(const std::filesystem::path& path, uint16_t flags,
                           bool plainDictionary) {
  if (!m_data) return false;
  uint8_t* data = m_data.get();
  WriteLE<uint16_t>(data + 24, flags);
  WriteLE<uint16_t>(data + 26, 0);
  WriteLE<uint32_t>(data + 28, 0);
  std::unique_ptr<std::FILE, TClose> out(OpenForWriting(path));
  if (!out) return false;
  uint8_t first[8];
  WriteLE<uint64_t>(first, m_size | (plainDictionary ? PLAIN_DICTIONARY : 0));
  const size_t inMemory = IsDiskBacked() ? TableEnd() : size_t(m_size);
  bool ok = std::fwrite(first, 1, 8, out.get()) == 8 &&
            std::fwrite(data + 8, 1, inMemory - 8, out.get()) == inMemory - 8 &&
            (!IsDiskBacked() || CopyStreamsFromFile(out.get()));
  ok = std::fclose(out.release()) == 0 && ok;
  return ok && SealFile(path);
}

std::span<const uint8_t> TPackedLZWImage::BlockStream(uint32_t block,
                                                      std::vector<uint8_t>& readBuffer,
                                                      size_t longest) const {
  const uint64_t offset = BlockOffset(block);
  const uint64_t end = block + 1 < m_blocks ? BlockOffset(block + 1) : m_size;
  if (!IsDiskBacked()) return {m_data.get() + offset, size_t(end - offset)};
  readBuffer.resize(size_t(std::min<uint64_t>(end - offset, longest)));
  size_t got = 0;
  {
    std::lock_guard lock(g_csPackedBlockRead);
    if (SeekTo(m_file.get(), offset))
      got = std::fread(readBuffer.data(), 1, readBuffer.size(), m_file.get());
  }
  return {readBuffer.data(), got};
}

bool TPackedLZWImage::Create(uint64_t entries, uint32_t blockLength, uint64_t capacity) {
  Reset();
  const uint64_t blocks = entries / blockLength + (entries % blockLength != 0);
  if (blocks > MAX_BLOCKS) return false;
  m_data.reset(static_cast<uint8_t*>(std::calloc(size_t(capacity), 1)));
  if (!m_data) return false;
  m_entries = entries;
  m_blocks = uint32_t(blocks);
  m_blockLength = blockLength;
  m_size = TableEnd();
  WriteHeader();
  return true;
}

void TPackedLZWImage::SetBlockOffset(uint32_t block, uint64_t offset) {
  WriteLE<uint64_t>(m_data.get() + HEADER + 8 * size_t(block), offset);
}

void TPackedLZWImage::Finish(uint64_t size, bool shrink) {
  m_size = size;
  WriteHeader();
  if (shrink)
    if (void* shrunk = std::realloc(m_data.get(), size_t(size))) {
      m_data.release();
      m_data.reset(static_cast<uint8_t*>(shrunk));
    }
}

void TPackedLZWImage::WriteHeader() {
  uint8_t* data = m_data.get();
  WriteLE<uint64_t>(data, m_size);
  WriteLE<uint64_t>(data + 8, m_entries);
  WriteLE<uint32_t>(data + 16, m_blockLength);
}

}  // namespace RandomAccessLZWBuffer

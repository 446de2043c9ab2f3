#include "codecs/random_access_lzw_buffer.h"

#include "board/lang_text.h"
#include "codecs/little_endian.h"
#include "engine/host.h"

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
  std::unique_ptr<std::FILE, TClose> out(std::fopen(path.c_str(), "w+b"));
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
  return std::fclose(out.release()) == 0 && written;
}

template class CRandomAccessLZWBuffer<unsigned char, 8192, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned short, 8192, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned char, 16384, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned short, 16384, 0, 8, 1, 0>;
template class CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;
template class CRandomAccessLZWBuffer<unsigned short, 16384, 0, 1, 0, 0>;

}  // namespace RandomAccessLZWBuffer

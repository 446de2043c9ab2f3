#pragma once
// CRandomAccessLZWBuffer: a register's values (one or two bytes per position
// index) packed in blocks of N entries, each block LZW-coded on its own, so
// that any value is read by decoding just the start of its block, from
// memory or straight from the file. Buffers are read-only once packed or
// loaded.
//
// T: the value type (unsigned char or unsigned short); N: entries per block
// (8192 or 16384); F: decode slots, how many readers decode at once; U: 1
// when the buffer is shared between threads. The third and sixth arguments
// are always 0: they are kept so the buffer types keep the names the data
// files' loaders and packers use.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "codecs/lzw_block_coder.h"
#include "codecs/lzw_slot_pool.h"
#include "codecs/packed_buffer_base.h"
#include "codecs/packed_lzw_image.h"

namespace RandomAccessLZWBuffer {

// Tells the user that a buffer could not be unpacked (message box "Error").
void ReportUnpackError();
[[noreturn]] void ThrowDamagedBlock();

template <typename T, unsigned N, int Zero3, unsigned F, unsigned U, int Zero6>
class CRandomAccessLZWBuffer final : public CRandomAccessPackedBufferBase {
  static_assert(std::is_same_v<T, unsigned char> || std::is_same_v<T, unsigned short>);
  static_assert((N == 8192 || N == 16384) && Zero3 == 0 && Zero6 == 0);
  static_assert((U == 1 && F >= 1) || (U == 0 && F == 1));

  static constexpr uint32_t M = N == 8192 ? 2048 : 4096;
  using TDictionary = TLZWDictionary<T, M>;
  using TEncoder = TLZWEncoderState<T, M>;
  // Never more than N codes of the widest width.
  static constexpr size_t LONGEST_STREAM = (size_t(N) * TDictionary::MAX_WIDTH + 7) / 8;
  static constexpr T UNKNOWN = std::numeric_limits<T>::max();
  // PackFileToFile reads its input in chunks of whole blocks.
  static constexpr uint64_t CHUNK_ENTRIES = 0x20000000;

  struct TDecodeSlot {
    TDictionary dictionary;
    std::array<T, N> block;
    std::vector<uint8_t> readBuffer;
  };
  using TPool = TSlotPool<TDecodeSlot, F, U == 1>;
  using TLease = TSlotLease<TPool>;
  using TWholeLock = std::conditional_t<U == 1, std::mutex, TNoLock>;

 public:
  using TValue = T;

  // A shared buffer is told which initial dictionary its data were packed
  // with (bit 63 of the file's first field); a packer's always uses the plain one.
  explicit CRandomAccessLZWBuffer(bool plainDictionary)
    requires(F > 1)
      : m_plain(plainDictionary), m_initial(TDictionary::Initial(plainDictionary)) {}
  CRandomAccessLZWBuffer()
    requires(F == 1)
      : m_plain(true), m_initial(TDictionary::Initial(true)) {}

  bool LoadFromFile(const std::filesystem::path& path, bool keepOnDisk) override {
    Clear();
    return m_image.Load(path, keepOnDisk, N, m_plain);
  }

  bool SaveToFile(const std::filesystem::path& path, bool callHook, uint16_t flags) override {
    if (callHook) BeforeSave();
    return m_image.Save(path, flags, m_plain);
  }

  uint16_t GetValue(uint64_t index, bool wholeBlock) override {
    if (index >= m_image.Entries()) throw std::out_of_range("Index beyond the packed entries");
    const uint32_t block = uint32_t(index / N);
    const size_t entry = size_t(index % N);
    TLease slot(m_slots);
    const size_t wanted = wholeBlock ? m_image.BlockEntries(block) : entry + 1;
    if (DecodeBlock(*slot, block, slot->block.data(), wanted) < wanted) ThrowDamagedBlock();
    return slot->block[entry];
  }

  void Update(uint64_t, uint16_t) override {
    throw std::string("Call to Update for non-update'able instance of CRandomAccessLZWBuffer.");
  }

  TUnpackedData UnpackAll() override {
    std::lock_guard whole(m_wholeLock);
    const uint64_t entries = m_image.Entries();
    T* out = entries ? static_cast<T*>(std::malloc(size_t(entries) * sizeof(T))) : nullptr;
    if (!out) return {};
    for (uint32_t block = 0; block < m_image.Blocks(); ++block) {
      TLease slot(m_slots);
      const size_t count = m_image.BlockEntries(block);
      if (DecodeBlock(*slot, block, out + size_t(block) * N, count) != count) {
        std::free(out);
        ReportUnpackError();
        return {};
      }
    }
    return {out, entries};
  }

  uint16_t CollectIndexesOfMaxValue(std::set<uint64_t>& indexes, uint32_t limit) override {
    std::lock_guard whole(m_wholeLock);
    T best = 0;
    for (uint32_t block = 0; block < m_image.Blocks(); ++block) {
      TLease slot(m_slots);
      const size_t count = m_image.BlockEntries(block);
      if (DecodeBlock(*slot, block, slot->block.data(), count) != count) ThrowDamagedBlock();
      for (size_t i = 0; i < count; ++i) {
        const uint64_t index = uint64_t(block) * N + i;
        const T value = slot->block[i];
        if (index == 0 || value == UNKNOWN || value < best) continue;
        if (value > best) {
          indexes.clear();
          best = value;
        }
        if (indexes.size() < limit) indexes.insert(index);
      }
    }
    return best;
  }

  bool Pack(uint64_t entries, const void* data, bool shrink, uint32_t minimumBlockBytes,
            uint32_t extraBytes) override {
    const uint64_t blocks = entries / N + (entries % N != 0);
    const uint64_t blockRoom = std::max<uint64_t>(minimumBlockBytes, N) + 8;
    const uint64_t capacity = blocks * blockRoom + TPackedLZWImage::HEADER + (blocks + 4) * 8;
    if (!m_image.Create(entries, N, capacity)) return false;
    auto initial = std::make_unique<TEncoder>();
    auto work = std::make_unique<TEncoder>();
    initial->Start(m_plain);
    const T* elements = static_cast<const T*>(data);
    uint64_t size = m_image.TableEnd();
    for (uint32_t block = 0; block < m_image.Blocks(); ++block) {
      m_image.SetBlockOffset(block, size);
      const size_t length =
          EncodeLZWBlock(*work, *initial, m_image.Data() + size, size_t(capacity - size),
                         elements + size_t(block) * N, m_image.BlockEntries(block));
      if (!length) {
        m_image.Reset();
        return false;
      }
      size += std::max<uint64_t>(minimumBlockBytes, length);
    }
    m_image.Finish(std::min(size + extraBytes, capacity), shrink);
    return true;
  }

  uint64_t GetMemorySize() override { return m_image.MemorySize(); }
  uint64_t GetResidentMemorySize() override { return m_image.ResidentMemorySize(); }
  void BeforeSave() override {}
  void Clear() override {}
  void SetUserValue(uint32_t value) override { m_image.SetUserValue(value); }
  uint32_t GetUserValue() override { return m_image.UserValue(); }
  uint32_t GetBlockLength() override { return N; }
  bool IsDiskBacked() override { return m_image.IsDiskBacked(); }
  uint32_t GetValueBits() override { return 8 * sizeof(T); }

  bool PackFileToFile(const std::filesystem::path& path, std::FILE* input, uint64_t entries,
                      uint16_t flags) override;

 private:
  // Decodes a block into dest until `wanted` entries are out; the number
  // produced, fewer than wanted when the block is damaged.
  size_t DecodeBlock(TDecodeSlot& slot, uint32_t block, T* dest, size_t wanted) {
    const std::span<const uint8_t> stream =
        m_image.BlockStream(block, slot.readBuffer, LONGEST_STREAM);
    return DecodeLZWBlock(slot.dictionary, m_initial, stream.data(), stream.size(), dest,
                          m_image.BlockEntries(block), wanted);
  }

  bool m_plain;
  TDictionary m_initial;
  TPackedLZWImage m_image;
  TPool m_slots;
  TWholeLock m_wholeLock;
};

// The buffers the data files' loaders and packers use.
extern template class CRandomAccessLZWBuffer<unsigned char, 8192, 0, 8, 1, 0>;
extern template class CRandomAccessLZWBuffer<unsigned short, 8192, 0, 8, 1, 0>;
extern template class CRandomAccessLZWBuffer<unsigned char, 16384, 0, 8, 1, 0>;
extern template class CRandomAccessLZWBuffer<unsigned short, 16384, 0, 8, 1, 0>;
extern template class CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;
extern template class CRandomAccessLZWBuffer<unsigned short, 16384, 0, 1, 0, 0>;

}  // namespace RandomAccessLZWBuffer

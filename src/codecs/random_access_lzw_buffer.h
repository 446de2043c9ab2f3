#pragma once
// Random-access LZW buffers: a register's values kept packed block by block
// and read one at a time, from memory or straight from the file. The decode
// slots of the readers, the interface of a packed buffer, the packed image
// that is also the buffer's file, and CRandomAccessLZWBuffer itself.

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "codecs/lzw_block_coder.h"

// The decode slots of a random-access LZW buffer: each reader decodes in a
// slot of its own (dictionary and block). A shared buffer hands out its F
// slots under a lock and makes a reader wait while all are taken; a buffer
// used by one thread has its single slot without any locking.
namespace RandomAccessLZWBuffer {

struct TNoLock {
  void lock() {}
  void unlock() {}
};

template <typename TSlot, unsigned F, bool Shared>
class TSlotPool;

template <typename TSlot, unsigned F>
class TSlotPool<TSlot, F, true> {
 public:
  TSlotPool() : m_slots(std::make_unique<TSlot[]>(F)) {}

  size_t Acquire() {
    std::unique_lock lock(m_lock);
    size_t slot = 0;
    m_freed.wait(lock, [&] {
      for (slot = 0; slot < F; ++slot)
        if (!m_busy[slot]) return true;
      return false;
    });
    m_busy[slot] = true;
    return slot;
  }

  void Release(size_t slot) {
    {
      std::lock_guard lock(m_lock);
      m_busy[slot] = false;
    }
    m_freed.notify_one();
  }

  TSlot& operator[](size_t slot) { return m_slots[slot]; }

 private:
  std::unique_ptr<TSlot[]> m_slots;
  std::array<bool, F> m_busy{};
  std::mutex m_lock;
  std::condition_variable m_freed;
};

template <typename TSlot>
class TSlotPool<TSlot, 1, false> {
 public:
  TSlotPool() : m_slot(std::make_unique<TSlot>()) {}
  size_t Acquire() { return 0; }
  void Release(size_t) {}
  TSlot& operator[](size_t) { return *m_slot; }

 private:
  std::unique_ptr<TSlot> m_slot;
};

// A slot taken for one decode and given back at the end of the scope.
template <typename TPool>
class TSlotLease {
 public:
  explicit TSlotLease(TPool& pool) : m_pool(pool), m_slot(pool.Acquire()) {}
  ~TSlotLease() { m_pool.Release(m_slot); }
  TSlotLease(const TSlotLease&) = delete;
  TSlotLease& operator=(const TSlotLease&) = delete;

  auto& operator*() { return m_pool[m_slot]; }
  auto* operator->() { return &m_pool[m_slot]; }

 private:
  TPool& m_pool;
  size_t m_slot;
};

// The interface of a packed random-access buffer of register values: an
// array of one- or two-byte entries kept compressed block by block, read one
// value at a time, from memory or straight from its file.

// A whole buffer unpacked: malloc'ed entries (the caller frees them).
struct TUnpackedData {
  void* data = nullptr;
  uint64_t entries = 0;
};

class CRandomAccessPackedBufferBase {
 public:
  virtual ~CRandomAccessPackedBufferBase() = default;

  // Reads a packed file, only when its seal holds (codecs/file_seal.h); with
  // keepOnDisk only its header and block table stay in memory and blocks are
  // read from the open file when needed. The writers seal what they write.
  virtual bool LoadFromFile(const std::filesystem::path& path, bool keepOnDisk) = 0;
  virtual bool SaveToFile(const std::filesystem::path& path, bool callHook, uint16_t flags) = 0;
  // The value of one entry (255 or 0xFFFF: unknown). Throws std::out_of_range
  // for an index beyond the entries, and the text "Error unpacking LZW data"
  // (a std::string) for a damaged block, as CollectIndexesOfMaxValue does.
  virtual uint16_t GetValue(uint64_t index, bool wholeBlock) = 0;
  // Packed buffers are read-only: always throws a text (std::string).
  virtual void Update(uint64_t index, uint16_t value) = 0;
  virtual TUnpackedData UnpackAll() = 0;
  // The largest known value and up to `limit` of its indexes (index 0 is
  // never counted).
  virtual uint16_t CollectIndexesOfMaxValue(std::set<uint64_t>& indexes, uint32_t limit) = 0;
  virtual bool Pack(uint64_t entries, const void* data, bool shrink, uint32_t minimumBlockBytes,
                    uint32_t extraBytes) = 0;
  virtual uint64_t GetMemorySize() = 0;
  virtual uint64_t GetResidentMemorySize() = 0;
  virtual void BeforeSave() = 0;
  virtual void Clear() = 0;
  virtual void SetUserValue(uint32_t value) = 0;
  virtual uint32_t GetUserValue() = 0;
  virtual uint32_t GetBlockLength() = 0;
  virtual bool IsDiskBacked() = 0;
  // Packs `entries` values read from `input` into a packed file, a chunk at a
  // time, so the input never has to fit in memory.
  virtual bool PackFileToFile(const std::filesystem::path& path, std::FILE* input,
                              uint64_t entries, uint16_t flags) = 0;
  virtual uint32_t GetValueBits() = 0;
};

}  // namespace RandomAccessLZWBuffer

// The packed image of a random-access LZW buffer, which is also its file
// (".packed.lzw"), all fields little-endian:
//
//   0  u64  image size in bytes; bit 63 set in the file = plain initial dictionary
//   8  u64  entry count
//  16  u32  entries per block (8192 or 16384)
//  20  u32  user value
//  24  u16  flags (2 combination mappings in use, 4 two-byte values)
//  26  u16  0,  28 u32 0
//  32  u64 per block: absolute offset of the block's code stream
//  ... the code streams in block order, each possibly followed by reserved room
//
// In memory mode the image holds the whole file; in disk mode only the
// header and the offset table, and block streams are read from the open file.
// Loading checks the header and every offset against the image size, so a
// block's stream always lies inside the image.

// Serialises every seek-and-read of a block from the file of any packed buffer.
extern std::mutex g_csPackedBlockRead;

namespace RandomAccessLZWBuffer {

// What the header of a packed image announces.
struct TPackedLZWHeader {
  uint64_t m_nImageSize;  // without the dictionary bit
  bool m_bPlainDictionary;
  uint64_t m_nEntries;
  uint32_t m_nBlockEntries;
  uint16_t m_nFlags;
};
TPackedLZWHeader ReadPackedLZWHeader(const uint8_t* header);
// The largest image the packers write for that many entries in blocks of
// blockEntries when they reserve no room (as for the precalculated data):
// a data file claiming more is not read through.
uint64_t LargestPackedLZWImage(uint64_t entries, uint32_t blockEntries);

class TPackedLZWImage {
 public:
  static constexpr size_t HEADER = 32;

  uint64_t Entries() const { return m_entries; }
  uint32_t Blocks() const { return m_blocks; }
  uint64_t Size() const { return m_size; }
  bool IsDiskBacked() const { return m_file != nullptr; }
  size_t TableEnd() const { return HEADER + 8 * size_t(m_blocks); }
  uint64_t BlockOffset(uint32_t block) const;
  uint32_t BlockEntries(uint32_t block) const;

  // The image size + 8 (8 without an image); in disk mode what stays in
  // memory: the header, the table and 8.
  uint64_t MemorySize() const;
  uint64_t ResidentMemorySize() const;

  uint32_t UserValue() const;
  void SetUserValue(uint32_t value);

  void Reset();
  // What the header of a file must announce to be read.
  struct TExpectedLayout {
    uint32_t blockLength = 0;
    bool plainDictionary = false;
  };
  bool Load(const std::filesystem::path& path, bool keepOnDisk, TExpectedLayout layout);
  bool Save(const std::filesystem::path& path, uint16_t flags, bool plainDictionary);

  // The code stream of a block: in place in memory mode; in disk mode read
  // into readBuffer, at most `longest` bytes (all a block can need).
  std::span<const uint8_t> BlockStream(uint32_t block, std::vector<uint8_t>& readBuffer,
                                       size_t longest) const;

  // Packing: a zero-filled image of `capacity` bytes for `entries` entries;
  // the caller writes the streams, sets their offsets, and finishes at
  // `size` bytes.
  bool Create(uint64_t entries, uint32_t blockLength, uint64_t capacity);
  uint8_t* Data() { return m_data.get(); }
  void SetBlockOffset(uint32_t block, uint64_t offset);
  void Finish(uint64_t size, bool shrink);

 private:
  struct TFree {
    void operator()(void* p) const;
  };
  struct TClose {
    void operator()(std::FILE* f) const;
  };

  bool ReadHeader(std::FILE* file, TExpectedLayout layout);
  bool ReadBody(std::FILE* file, size_t bytes);
  bool OffsetsAreOrdered() const;
  bool CopyStreamsFromFile(std::FILE* out) const;
  void WriteHeader();

  std::unique_ptr<uint8_t, TFree> m_data;
  std::unique_ptr<std::FILE, TClose> m_file;
  uint64_t m_size = 0;
  uint64_t m_entries = 0;
  uint32_t m_blocks = 0;
  uint32_t m_blockLength = 0;
};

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
    return m_image.Load(path, keepOnDisk, {.blockLength = N, .plainDictionary = m_plain});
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

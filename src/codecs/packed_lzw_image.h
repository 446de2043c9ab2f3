#pragma once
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

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

// Serialises every seek-and-read of a block from the file of any packed buffer.
extern std::mutex g_csPackedBlockRead;

namespace RandomAccessLZWBuffer {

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
  bool Load(const std::filesystem::path& path, bool keepOnDisk, uint32_t blockLength,
            bool plainDictionary);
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

  bool ReadHeader(std::FILE* file, uint32_t blockLength, bool plainDictionary);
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

}  // namespace RandomAccessLZWBuffer

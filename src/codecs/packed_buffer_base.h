#pragma once
// The interface of a packed random-access buffer of register values: an
// array of one- or two-byte entries kept compressed block by block, read one
// value at a time, from memory or straight from its file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>

namespace RandomAccessLZWBuffer {

// A whole buffer unpacked: malloc'ed entries (the caller frees them).
struct TUnpackedData {
  void* data = nullptr;
  uint64_t entries = 0;
};

class CRandomAccessPackedBufferBase {
 public:
  virtual ~CRandomAccessPackedBufferBase() = default;

  // Reads a packed file; with keepOnDisk only its header and block table stay
  // in memory and blocks are read from the open file when needed.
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

#pragma once
// Corvanel's LZ4-format codec: the temporary register's saved files and the
// precalculated data (".lz4") are single-block or block-list containers of the
// LZ4 block format, or of its extended variant with long matches and 24-bit
// offsets.
//
// Single-block container: "LZ4 " / "LZ4e", u32 uncompressed length, u32
// container length (header included), u32 0, then the sequence stream.
// Block-list container: "lz4 ", u32 total uncompressed length, u32 sum of the
// block container lengths, u32 block count, 16 zero bytes, then complete
// single-block containers back to back.
//
// Every entry point returns false on failure and hands its result back in a
// buffer allocated with malloc, which the caller frees. A null output pointer
// asks the callee to allocate; a non-null one comes with its capacity in the
// length argument. On failure the callee frees what it allocated and leaves
// the pointer null.
//
// Beside the entry points: the layout constants that the encoders and the
// decoder share, and the little-endian field access of the packed formats.

#include <cstddef>
#include <cstdint>

// Bytes an encoder needs for the container of `length` input bytes: at least
// length * 105 / 100 + 16, and enough for any input, however incompressible.
size_t LZ4ContainerCapacity(size_t length);

// One single-block container of the standard ("LZ4 ") or extended ("LZ4e")
// variant. A caller's buffer must hold LZ4ContainerCapacity(length) bytes.
// The first two shrink the buffer to the container length; the NoShrink
// encoder leaves it at its full size.
bool EncodeLZ4Block(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength);
bool EncodeLZ4eBlock(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength);
bool EncodeLZ4eBlockNoShrink(const uint8_t* input, size_t length, uint8_t*& output,
                             size_t& outputLength);
bool EncodeLZ4BlockVariant(const uint8_t* input, size_t length, uint8_t*& output,
                           size_t& outputLength, bool extended);

// The block-list container: the input cut into one block per physical core,
// the blocks encoded in parallel. A caller's buffer too small for the result
// is reallocated.
bool EncodeLZ4BlockListParallel(const uint8_t* input, size_t length, uint8_t*& output,
                                size_t& outputSize);

// The same with the number of blocks and of encoding threads given. The
// container depends only on the block count, never on the threads.
bool EncodeLZ4BlockList(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputSize,
                        uint64_t blockCount, uint64_t threadCount);

// A single block below 2 MiB or on one core, else the parallel block list.
bool EncodeLZ4(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength);

// Decodes any of the containers above (also "LZ4" plus another fourth byte,
// read as standard, and "...2", whose uncompressed length is at offset 12).
// A caller's buffer smaller than the uncompressed length is reallocated.
// Every length and offset is checked: a damaged container gives false, with
// the output freed and null and the length 0. On success outputLength is the
// uncompressed length; the buffer has 16 or more spare bytes after it.
bool DecodeLZ4Container(const uint8_t* container, size_t containerLength, uint8_t*& output,
                        size_t& outputLength);

// What the header of a container announces, read before anything is
// decoded or allocated: the uncompressed length, the container's own length
// (its header included), and the number of blocks of a block list (0 for a
// single block). False when the bytes do not begin with a whole header of
// one of the containers above.
struct TLZ4ContainerHeader {
  uint64_t m_nLength = 0;
  uint64_t m_nContainerLength = 0;
  uint32_t m_nBlocks = 0;
};
bool ReadLZ4ContainerHeader(const uint8_t* data, size_t available, TLZ4ContainerHeader& header);
// The longest container of `length` bytes the encoders write, in that many
// blocks (0: a single block).
uint64_t LZ4ContainerLengthBound(uint64_t length, uint32_t blocks);

// Layout constants shared by the LZ4-format encoders and the decoder.
enum class TLZ4Variant { Standard, Extended };

constexpr size_t LZ4_BLOCK_HEADER = 16;  // magic, length, container length, 0
constexpr size_t LZ4_LIST_HEADER = 32;   // magic, length, sum, block count, 16 zeros
constexpr size_t LZ4_MIN_MATCH = 4;
// A match nibble of 15 marks a match of 19 bytes or more.
constexpr size_t LZ4_LONG_MATCH = 15 + LZ4_MIN_MATCH;
// Below this distance a match never overlaps its own output, so a decoder
// copying 16 bytes at a time stays correct.
constexpr size_t LZ4_OVERLAP_DISTANCE = 16;
// The extended variant's length byte: bit 7 = three-byte offset, bits 0-6 the
// extra length, 127 = continued.
constexpr uint8_t LZ4E_LONG_OFFSET = 0x80;
constexpr size_t LZ4E_EXTRA_CONTINUED = 127;
constexpr size_t LZ4E_LONG_DISTANCE = 0x10000;
// Lengths are u32 fields: longer inputs and containers are refused.
constexpr size_t LZ4_MAX_LENGTH = 0xFFFFFFFF;

// Little-endian field access for the packed file formats. Every multi-byte
// field of the containers and the packed buffers is stored least significant
// byte first, whatever the machine.
template <typename T, size_t Bytes = sizeof(T)>
inline T ReadLE(const uint8_t* p) {
  T value = 0;
  for (size_t i = 0; i < Bytes; ++i) value |= T(p[i]) << (8 * i);
  return value;
}

template <typename T, size_t Bytes = sizeof(T)>
inline void WriteLE(uint8_t* p, T value) {
  for (size_t i = 0; i < Bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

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

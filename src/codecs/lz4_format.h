#pragma once
// Layout constants shared by the LZ4-format encoders and the decoder.

#include <cstddef>
#include <cstdint>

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

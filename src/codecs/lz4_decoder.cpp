// The LZ4-format decoder. Every count read from the stream is checked against
// the bytes left in the input and the room left in the output, and every
// match offset against the bytes already decoded, so a damaged container is
// rejected without reading or writing outside its buffers.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "codecs/little_endian.h"
#include "codecs/lz4_codec.h"
#include "codecs/lz4_format.h"

namespace {

constexpr size_t SINGLE_BLOCK_SPARE = 32;
constexpr size_t BLOCK_LIST_SPARE = 16;
// No stream byte yields more than 255 output bytes (a length continuation
// byte), so a header announcing more is damaged and allocates nothing.
constexpr size_t MAX_EXPANSION = 255;

class TStreamDecoder {
 public:
  TStreamDecoder(const uint8_t* in, const uint8_t* inEnd, uint8_t* out, uint8_t* outEnd)
      : m_in(in), m_inEnd(inEnd), m_outBegin(out), m_out(out), m_outEnd(outEnd) {}

  // Decodes the whole stream; false on any damage. Produced() tells how many
  // bytes came out.
  template <TLZ4Variant V>
  bool Run() {
    while (m_in < m_inEnd) {
      const uint8_t token = *m_in++;
      if (!CopyLiterals(token >> 4)) return false;
      if (m_in == m_inEnd) break;  // the closing literal-only sequence
      size_t length, distance;
      if (!ReadMatch<V>(token & 15, length, distance) || !CopyMatch(length, distance)) return false;
    }
    return true;
  }

  size_t Produced() const { return size_t(m_out - m_outBegin); }

 private:
  bool ReadRun(size_t& value) {
    for (;;) {
      if (m_in == m_inEnd) return false;
      const uint8_t byte = *m_in++;
      value += byte;
      if (byte != 255) return true;
    }
  }

  template <size_t Bytes>
  bool ReadOffset(size_t& value) {
    if (size_t(m_inEnd - m_in) < Bytes) return false;
    value = ReadLE<uint32_t, Bytes>(m_in);
    m_in += Bytes;
    return true;
  }

  bool CopyLiterals(size_t count) {
    if (count == 15 && !ReadRun(count)) return false;
    if (count > size_t(m_inEnd - m_in) || count > size_t(m_outEnd - m_out)) return false;
    std::memcpy(m_out, m_in, count);
    m_in += count;
    m_out += count;
    return true;
  }

  template <TLZ4Variant V>
  bool ReadMatch(size_t nibble, size_t& length, size_t& distance) {
    length = nibble + LZ4_MIN_MATCH;
    if constexpr (V == TLZ4Variant::Standard) {
      if (!ReadOffset<2>(distance)) return false;
      return nibble < 15 || ReadRun(length);
    } else {
      if (nibble < 15) return ReadOffset<2>(distance);
      if (m_in == m_inEnd) return false;
      const uint8_t lengthByte = *m_in++;
      const size_t extra = lengthByte & ~LZ4E_LONG_OFFSET;
      length = LZ4_LONG_MATCH + extra;
      if (extra == LZ4E_EXTRA_CONTINUED && !ReadRun(length)) return false;
      return lengthByte & LZ4E_LONG_OFFSET ? ReadOffset<3>(distance) : ReadOffset<2>(distance);
    }
  }

  // Copies in steps that never overlap: each step may take twice as much as
  // the one before, since the bytes behind the output repeat with the period
  // of the distance.
  bool CopyMatch(size_t length, size_t distance) {
    if (distance == 0 || distance > Produced() || length > size_t(m_outEnd - m_out)) return false;
    const uint8_t* from = m_out - distance;
    while (length) {
      const size_t step = std::min(length, size_t(m_out - from));
      std::memcpy(m_out, from, step);
      m_out += step;
      length -= step;
    }
    return true;
  }

  const uint8_t* m_in;
  const uint8_t* m_inEnd;
  uint8_t* m_outBegin;
  uint8_t* m_out;
  uint8_t* m_outEnd;
};

bool IsBlockList(const uint8_t* container, size_t length) {
  return length >= 4 &&
         (std::memcmp(container, "lz4 ", 4) == 0 || std::memcmp(container, "lz4e", 4) == 0);
}

// The uncompressed length a single-block header announces.
uint32_t AnnouncedLength(const uint8_t* block) {
  return ReadLE<uint32_t>(block + (block[3] == '2' ? 12 : 4));
}

// Decodes one single-block container into dest, which has room for `room`
// bytes; its uncompressed length must fit and come out exactly.
bool DecodeBlockInto(const uint8_t* block, size_t blockLength, uint8_t* dest, size_t room,
                     size_t& produced) {
  if (blockLength < LZ4_BLOCK_HEADER || std::memcmp(block, "LZ4", 3) != 0) return false;
  const size_t expected = AnnouncedLength(block);
  if (expected > room) return false;
  TStreamDecoder decoder(block + LZ4_BLOCK_HEADER, block + blockLength, dest, dest + expected);
  const bool ok = block[3] == 'e' ? decoder.Run<TLZ4Variant::Extended>()
                                  : decoder.Run<TLZ4Variant::Standard>();
  produced = decoder.Produced();
  return ok && produced == expected;
}

// Makes the output hold at least `needed` bytes: allocates a null one, grows
// one whose capacity (the length on entry) is smaller.
bool ReserveOutput(uint8_t*& output, size_t capacity, size_t needed) {
  if (output && capacity >= needed) return true;
  void* grown = std::realloc(output, needed);
  if (!grown) return false;
  output = static_cast<uint8_t*>(grown);
  return true;
}

bool DecodeBlockList(const uint8_t* container, size_t containerLength, uint8_t*& output,
                     size_t& outputLength) {
  if (containerLength < LZ4_LIST_HEADER) return false;
  const size_t total = ReadLE<uint32_t>(container + 4);
  const uint32_t blocks = ReadLE<uint32_t>(container + 12);
  if (total > containerLength * MAX_EXPANSION ||
      !ReserveOutput(output, outputLength, total + BLOCK_LIST_SPARE)) return false;
  size_t offset = LZ4_LIST_HEADER;
  size_t done = 0;
  for (uint32_t b = 0; b < blocks; ++b) {
    if (containerLength - offset < LZ4_BLOCK_HEADER) return false;
    const size_t blockLength = ReadLE<uint32_t>(container + offset + 8);
    if (blockLength > containerLength - offset) return false;
    size_t produced;
    if (!DecodeBlockInto(container + offset, blockLength, output + done, total - done, produced))
      return false;
    done += produced;
    offset += blockLength;
  }
  outputLength = total;
  return done == total;
}

bool DecodeSingleBlock(const uint8_t* container, size_t containerLength, uint8_t*& output,
                       size_t& outputLength) {
  if (containerLength < LZ4_BLOCK_HEADER || std::memcmp(container, "LZ4", 3) != 0) return false;
  const size_t length = AnnouncedLength(container);
  if (length > (containerLength - LZ4_BLOCK_HEADER) * MAX_EXPANSION ||
      !ReserveOutput(output, outputLength, length + SINGLE_BLOCK_SPARE)) return false;
  size_t produced;
  outputLength = length;
  return DecodeBlockInto(container, containerLength, output, length, produced);
}

}  // namespace

bool DecodeLZ4Container(const uint8_t* container, size_t containerLength, uint8_t*& output,
                        size_t& outputLength) {
  const bool ok = IsBlockList(container, containerLength)
                      ? DecodeBlockList(container, containerLength, output, outputLength)
                      : DecodeSingleBlock(container, containerLength, output, outputLength);
  if (!ok) {
    std::free(output);
    output = nullptr;
    outputLength = 0;
  }
  return ok;
}

// The single-block LZ4-format encoders: greedy parsing with the match table,
// sequences written in the standard or the extended form.

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "codecs/little_endian.h"
#include "codecs/lz4_codec.h"
#include "codecs/lz4_format.h"
#include "codecs/lz4_match_table.h"

namespace {


class TSequenceWriter {
 public:
  explicit TSequenceWriter(uint8_t* out) : m_begin(out), m_out(out) {}

  size_t Written() const { return size_t(m_out - m_begin); }

  template <TLZ4Variant V>
  void Sequence(const uint8_t* literals, size_t literalCount, size_t matchLength, size_t distance) {
    const bool longMatch = matchLength >= LZ4_LONG_MATCH;
    Literals(literals, literalCount, longMatch ? 15 : uint8_t(matchLength - LZ4_MIN_MATCH));
    const size_t extra = matchLength - LZ4_LONG_MATCH;
    if constexpr (V == TLZ4Variant::Standard) {
      Put<uint16_t>(uint16_t(distance));
      if (longMatch) PutRun(extra);
    } else {
      const bool longOffset = distance >= LZ4E_LONG_DISTANCE;
      if (longMatch) {
        *m_out++ = uint8_t(std::min(extra, LZ4E_EXTRA_CONTINUED) | (longOffset ? LZ4E_LONG_OFFSET : 0));
        if (extra >= LZ4E_EXTRA_CONTINUED) PutRun(extra - LZ4E_EXTRA_CONTINUED);
      }
      Put<uint16_t>(uint16_t(distance));
      if (longOffset) *m_out++ = uint8_t(distance >> 16);
    }
  }

  // The closing literal-only sequence; it may carry no literals at all.
  void Last(const uint8_t* literals, size_t literalCount) { Literals(literals, literalCount, 0); }

 private:
  void Literals(const uint8_t* literals, size_t count, uint8_t matchNibble) {
    *m_out++ = uint8_t(std::min<size_t>(count, 15) << 4 | matchNibble);
    if (count >= 15) PutRun(count - 15);
    if (count) std::memcpy(m_out, literals, count);  // an empty input has no data pointer
    m_out += count;
  }

  // A length continuation: bytes of 255 while 255 or more remain, then the rest.
  void PutRun(size_t value) {
    for (; value >= 255; value -= 255) *m_out++ = 255;
    *m_out++ = uint8_t(value);
  }

  template <typename T>
  void Put(T value) {
    WriteLE<T>(m_out, value);
    m_out += sizeof(T);
  }

  uint8_t* m_begin;
  uint8_t* m_out;
};

// Greedy parse: at each position the longest match of the table, else one
// more literal. Returns the stream length.
template <TLZ4Variant V>
size_t EncodeStream(const uint8_t* input, size_t length, uint8_t* out) {
  TLZ4MatchTable<V> table(input, length);
  TSequenceWriter writer(out);
  size_t anchor = 0;
  size_t pos = 0;
  while (pos < length) {
    table.Advance(pos);
    const TLZ4Match match =
        length - pos >= LZ4_MIN_MATCH ? table.FindLongest(pos) : TLZ4Match{};
    if (!match.length) {
      ++pos;
      continue;
    }
    writer.Sequence<V>(input + anchor, pos - anchor, match.length, match.distance);
    pos += match.length;
    anchor = pos;
  }
  writer.Last(input + anchor, length - anchor);
  return writer.Written();
}

struct TFree {
  void operator()(uint8_t* p) const { std::free(p); }
};

template <TLZ4Variant V, bool Shrink>
bool EncodeBlock(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength) {
  if (length > LZ4_MAX_LENGTH) return false;
  const size_t capacity = LZ4ContainerCapacity(length);
  // Owns a buffer this call allocated until it is handed over.
  std::unique_ptr<uint8_t, TFree> allocated;
  if (!output) {
    allocated.reset(static_cast<uint8_t*>(std::malloc(capacity)));
    if (!allocated) return false;
    output = allocated.get();
  } else if (outputLength < capacity) {
    outputLength = 0;
    return false;
  }
  std::memcpy(output, V == TLZ4Variant::Standard ? "LZ4 " : "LZ4e", 4);
  WriteLE<uint32_t>(output + 4, uint32_t(length));
  std::memset(output + 8, 0, 8);
  size_t total;
  try {
    total = LZ4_BLOCK_HEADER + EncodeStream<V>(input, length, output + LZ4_BLOCK_HEADER);
  } catch (...) {
    if (allocated) output = nullptr;
    throw;
  }
  assert(total <= capacity);
  if (total > LZ4_MAX_LENGTH) {
    if (allocated) output = nullptr;
    outputLength = 0;
    return false;
  }
  WriteLE<uint32_t>(output + 8, uint32_t(total));
  allocated.release();
  if constexpr (Shrink)
    if (void* shrunk = std::realloc(output, total)) output = static_cast<uint8_t*>(shrunk);
  outputLength = total;
  return true;
}

}  // namespace

size_t LZ4ContainerCapacity(size_t length) {
  // Incompressible data costs a token, the literal continuation and the
  // closing token; a match never costs more than the bytes it covers.
  const size_t worst = LZ4_BLOCK_HEADER + length + length / 255 + 2;
  return std::max(length * 105 / 100 + 16, worst);
}

bool EncodeLZ4Block(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength) {
  return EncodeBlock<TLZ4Variant::Standard, true>(input, length, output, outputLength);
}

bool EncodeLZ4eBlock(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength) {
  return EncodeBlock<TLZ4Variant::Extended, true>(input, length, output, outputLength);
}

bool EncodeLZ4eBlockNoShrink(const uint8_t* input, size_t length, uint8_t*& output,
                             size_t& outputLength) {
  return EncodeBlock<TLZ4Variant::Extended, false>(input, length, output, outputLength);
}

bool EncodeLZ4BlockVariant(const uint8_t* input, size_t length, uint8_t*& output,
                           size_t& outputLength, bool extended) {
  return extended ? EncodeLZ4eBlock(input, length, output, outputLength)
                  : EncodeLZ4Block(input, length, output, outputLength);
}

// The LZ4-format codec: the decoder, the single-block encoders, and the
// parallel encoder of block-list containers.

#include "codecs/lz4_codec.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tbb/parallel_for.h>
#include <vector>

#include "codecs/lz4_match_table.h"
#include "platform/parallel_arena.h"
#include "platform/system.h"

// The LZ4-format decoder. Every count read from the stream is checked against
// the bytes left in the input and the room left in the output, and every
// match offset against the bytes already decoded, so a damaged container is
// rejected without reading or writing outside its buffers.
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

bool IsSingleBlock(const uint8_t* container, size_t length) {
  return length >= LZ4_BLOCK_HEADER && std::memcmp(container, "LZ4", 3) == 0;
}

// The uncompressed length a single-block header announces.
uint32_t AnnouncedLength(const uint8_t* block) {
  return ReadLE<uint32_t>(block + (block[3] == '2' ? 12 : 4));
}

// Decodes one single-block container into dest, which has room for `room`
// bytes; its uncompressed length must fit and come out exactly.
bool DecodeBlockInto(const uint8_t* block, size_t blockLength, uint8_t* dest, size_t room,
                     size_t& produced) {
  if (!IsSingleBlock(block, blockLength)) return false;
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
  if (!IsSingleBlock(container, containerLength)) return false;
  const size_t length = AnnouncedLength(container);
  if (length > (containerLength - LZ4_BLOCK_HEADER) * MAX_EXPANSION ||
      !ReserveOutput(output, outputLength, length + SINGLE_BLOCK_SPARE)) return false;
  size_t produced;
  outputLength = length;
  return DecodeBlockInto(container, containerLength, output, length, produced);
}

}  // namespace

bool ReadLZ4ContainerHeader(const uint8_t* data, size_t available, TLZ4ContainerHeader& header) {
  if (IsBlockList(data, available)) {
    if (available < LZ4_LIST_HEADER) return false;
    header = {ReadLE<uint32_t>(data + 4), LZ4_LIST_HEADER + uint64_t(ReadLE<uint32_t>(data + 8)),
              ReadLE<uint32_t>(data + 12)};
    return true;
  }
  if (!IsSingleBlock(data, available)) return false;
  header = {AnnouncedLength(data), ReadLE<uint32_t>(data + 8), 0};
  return true;
}

uint64_t LZ4ContainerLengthBound(uint64_t length, uint32_t blocks) {
  if (blocks == 0) return LZ4ContainerCapacity(size_t(length));
  // Each block's container takes at most 105% of its bytes and 18 more.
  return LZ4_LIST_HEADER + length * 105 / 100 + uint64_t(blocks) * 18;
}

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

// The single-block LZ4-format encoders: greedy parsing with the match table,
// sequences written in the standard or the extended form.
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

// The parallel LZ4 encoder: the input is cut into one block per physical core, the
// blocks are encoded as standard single-block containers at the same time,
// and the block-list container gathers them in input order.
namespace {

constexpr size_t PARALLEL_FROM = 0x200000;

struct TEncodedBlock {
  uint8_t* data = nullptr;
  size_t length = 0;
};

// Owns the encoded blocks until they are copied into the container.
class TEncodedBlocks {
 public:
  explicit TEncodedBlocks(size_t count) : m_blocks(count) {}
  ~TEncodedBlocks() {
    for (TEncodedBlock& block : m_blocks) std::free(block.data);
  }
  TEncodedBlocks(const TEncodedBlocks&) = delete;
  TEncodedBlocks& operator=(const TEncodedBlocks&) = delete;

  TEncodedBlock& operator[](size_t i) { return m_blocks[i]; }
  size_t Count() const { return m_blocks.size(); }

  // The sum of the block lengths, 0 when a block failed.
  size_t TotalLength() const {
    size_t sum = 0;
    for (const TEncodedBlock& block : m_blocks) {
      if (!block.data || !block.length) return 0;
      sum += block.length;
    }
    return sum;
  }

 private:
  std::vector<TEncodedBlock> m_blocks;
};

size_t CeilDiv(size_t a, size_t b) { return (a + b - 1) / b; }

}  // namespace

bool EncodeLZ4BlockList(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputSize,
                        uint64_t blockCount, uint64_t threadCount) {
  if (length > LZ4_MAX_LENGTH || blockCount == 0) return false;
  // Blocks are a multiple of 16 bytes long, the last one takes the rest; on
  // short inputs the rounding can leave fewer blocks than asked for.
  const size_t blockLength = (CeilDiv(length, blockCount) + 15) & ~size_t(15);
  const size_t count = blockLength ? CeilDiv(length, blockLength) : 1;
  TEncodedBlocks blocks(count);
  TSignalStackArena stackedArena(int(std::clamp<uint64_t>(threadCount, 1, 4096)));
  tbb::task_arena& arena = stackedArena.Arena();
  TParallelJoin join;
  arena.execute([&] {
    const TParallelJoin::TWait wait(join);
    tbb::parallel_for(size_t(0), count, [&](size_t j) {
      const TParallelJoin::TBody body(join);
      const size_t begin = j * blockLength;
      const size_t size = std::min(blockLength, length - begin);
      EncodeLZ4BlockVariant(input + begin, size, blocks[j].data, blocks[j].length, false);
    });
  });
  const size_t sum = blocks.TotalLength();
  if (!sum || sum > LZ4_MAX_LENGTH) return false;
  const size_t total = LZ4_LIST_HEADER + sum;
  if (!output || outputSize < total) {
    void* grown = std::realloc(output, total);
    if (!grown) return false;
    output = static_cast<uint8_t*>(grown);
  }
  std::memcpy(output, "lz4 ", 4);
  WriteLE<uint32_t>(output + 4, uint32_t(length));
  WriteLE<uint32_t>(output + 8, uint32_t(sum));
  WriteLE<uint32_t>(output + 12, uint32_t(count));
  std::memset(output + 16, 0, 16);
  uint8_t* next = output + LZ4_LIST_HEADER;
  for (size_t j = 0; j < count; ++j) {
    std::memcpy(next, blocks[j].data, blocks[j].length);
    next += blocks[j].length;
  }
  outputSize = total;
  return true;
}

// One block and one thread per physical core.
bool EncodeLZ4BlockListParallel(const uint8_t* input, size_t length, uint8_t*& output,
                                size_t& outputSize) {
  const uint64_t cores = GetProcessorCount(/*logical=*/false, /*useCache=*/true);
  return EncodeLZ4BlockList(input, length, output, outputSize, cores, cores);
}

bool EncodeLZ4(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength) {
  if (length < PARALLEL_FROM || GetProcessorCount(/*logical=*/false, /*useCache=*/true) == 1)
    return EncodeLZ4Block(input, length, output, outputLength);
  return EncodeLZ4BlockListParallel(input, length, output, outputLength);
}

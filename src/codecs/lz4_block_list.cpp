// The parallel LZ4 encoder: the input is cut into one block per physical core, the
// blocks are encoded as standard single-block containers at the same time,
// and the block-list container gathers them in input order.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include "codecs/little_endian.h"
#include "codecs/lz4_codec.h"
#include "codecs/lz4_format.h"
#include "platform/system_info.h"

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
  tbb::task_arena arena(int(std::clamp<uint64_t>(threadCount, 1, 4096)));
  arena.execute([&] {
    tbb::parallel_for(size_t(0), count, [&](size_t j) {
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
  const uint64_t cores = GetProcessorCount(false, true);
  return EncodeLZ4BlockList(input, length, output, outputSize, cores, cores);
}

bool EncodeLZ4(const uint8_t* input, size_t length, uint8_t*& output, size_t& outputLength) {
  if (length < PARALLEL_FROM || GetProcessorCount(false, true) == 1)
    return EncodeLZ4Block(input, length, output, outputLength);
  return EncodeLZ4BlockListParallel(input, length, output, outputLength);
}

// Feeds arbitrary code streams to every variant of the LZW block decoder,
// which must reject damage without writing outside its block; and checks that
// the encoder round-trips the same bytes taken as block data.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "codecs/lzw_block_coder.h"

using namespace RandomAccessLZWBuffer;

namespace {

template <typename T, uint32_t M>
void Exercise(const uint8_t* stream, size_t size, bool plain, size_t wanted) {
  constexpr size_t N = M == 2048 ? 8192 : 16384;
  auto initial = std::make_unique<TLZWEncoderState<T, M>>();
  auto work = std::make_unique<TLZWEncoderState<T, M>>();
  auto dictionary = std::make_unique<TLZWDictionary<T, M>>();
  initial->Start(plain);
  std::vector<T> block(N);
  const std::vector<uint8_t> exact(stream, stream + size);
  const size_t produced = DecodeLZWBlock(*dictionary, initial->dictionary, exact.data(),
                                         exact.size(), block.data(), N, wanted % N + 1);
  if (produced > N) std::abort();

  // The stream's bytes as elements, limited to values the dictionary has.
  const size_t count = std::min(N, size / sizeof(T));
  if (!count) return;
  std::vector<T> elements(count);
  std::memcpy(elements.data(), stream, count * sizeof(T));
  for (T& e : elements)
    if (sizeof(T) == 2 && e > 1023 && !(e == 0xFFFF && !plain)) e %= 1024;
  std::vector<uint8_t> packed(N * 2 + 8);
  const size_t length =
      EncodeLZWBlock(*work, *initial, packed.data(), packed.size(), elements.data(), count);
  packed.resize(length);
  if (!length || DecodeLZWBlock(*dictionary, initial->dictionary, packed.data(), packed.size(),
                                block.data(), count, count) != count ||
      std::memcmp(block.data(), elements.data(), count * sizeof(T)) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t selector = data[0];
  const size_t wanted = data[1] | size_t(data[2]) << 8 | size_t(selector >> 3) << 16;
  const bool plain = selector & 4;
  data += 3;
  size -= 3;
  switch (selector & 3) {
    case 0: Exercise<uint8_t, 2048>(data, size, plain, wanted); break;
    case 1: Exercise<uint8_t, 4096>(data, size, plain, wanted); break;
    case 2: Exercise<uint16_t, 2048>(data, size, plain, wanted); break;
    case 3: Exercise<uint16_t, 4096>(data, size, plain, wanted); break;
  }
  return 0;
}

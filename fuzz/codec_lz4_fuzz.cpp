// Feeds arbitrary bytes to the LZ4-format container decoder, which must
// reject damage without touching memory outside its buffers; and, for one
// input in eight (an encoder call sets up a large match table), checks that
// both encoders round-trip the same bytes taken as plain data.

#include <cstdlib>
#include <cstring>

#include "codecs/lz4_codec.h"

namespace {

void CheckRoundTrip(const uint8_t* data, size_t size, bool extended) {
  uint8_t* packed = nullptr;
  size_t packedLength = 0;
  if (!EncodeLZ4BlockVariant(data, size, packed, packedLength, extended)) std::abort();
  uint8_t* unpacked = nullptr;
  size_t unpackedLength = 0;
  if (!DecodeLZ4Container(packed, packedLength, unpacked, unpackedLength) ||
      unpackedLength != size || (size && std::memcmp(unpacked, data, size) != 0))
    std::abort();
  std::free(packed);
  std::free(unpacked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Decode from an exact-size copy, so any overread is caught.
  uint8_t* container = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(container, data, size);
  uint8_t* out = nullptr;
  size_t outLength = 0;
  if (DecodeLZ4Container(container, size, out, outLength)) std::free(out);
  std::free(container);
  if (size % 8 == 0) {
    CheckRoundTrip(data, size, false);
    CheckRoundTrip(data, size, true);
  }
  return 0;
}

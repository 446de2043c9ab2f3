/*
 * Tests a coder for LZW blocks through a small harness that encodes, decodes and lists the codes
 * of one block. Encoder and decoder start from the same prepared dictionary and grow it by
 * matching rules, so code widths are not stored and both sides must widen at the same code. The
 * tests pin code sequences and stream bytes, then cover round trips, early stops and refusals. In
 * the harness a refused block shows up as an empty vector.
 */
#include "codecs/lzw_block_coder.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace RandomAccessLZWBuffer {
namespace {

// The initial state is prepared once and is the starting point for both directions, while work and
// decoding change with the block at hand; that lets one coder run several blocks in turn.
template <typename T, uint32_t M>
struct TCoder {
  std::unique_ptr<TLZWEncoderState<T, M>> initial = std::make_unique<TLZWEncoderState<T, M>>();
  std::unique_ptr<TLZWEncoderState<T, M>> work = std::make_unique<TLZWEncoderState<T, M>>();
  std::unique_ptr<TLZWDictionary<T, M>> decoding = std::make_unique<TLZWDictionary<T, M>>();

  explicit TCoder(bool plain) { initial->Start(plain); }

  std::vector<uint8_t> Encode(const std::vector<T>& elements) {
    // A code stands for at least one element, so 2 bytes per element have room for codes up to 16
    // bits wide. A returned length of 0 means failure.
    std::vector<uint8_t> out(elements.size() * 2 + 16);
    const size_t length =
        EncodeLZWBlock(*work, *initial, out.data(), out.size(), elements.data(), elements.size());
    out.resize(length);
    return out;
  }

  // Decodes the whole block (room for `room`), or empty on failure.
  std::vector<T> Decode(const std::vector<uint8_t>& stream, size_t room, size_t wanted) {
    std::vector<T> out(room);
    out.resize(DecodeLZWBlock(*decoding, initial->dictionary, stream.data(), stream.size(),
                              out.data(), room, wanted));
    return out;
  }

  // The codes of a stream, read with the decoder's width rule.
  std::vector<uint32_t> Codes(const std::vector<uint8_t>& stream) {
    TLZWDictionary<T, M> d;
    d.CopyFrom(initial->dictionary);
    TBitReader reader(stream.data(), stream.size());
    std::vector<uint32_t> codes;
    uint32_t code;
    for (uint32_t width = d.width; reader.Get(width, code);) {
      codes.push_back(code);
      // The first code defines no string; from the second on one is added per code, with dummy
      // contents because the count is what sets the width. The encoder is one string ahead of the
      // decoder, so the width must grow while the count here is still one below the threshold.
      if (codes.size() > 1) d.Add(0, 0);
      width = d.width + (d.count + 1 == d.threshold);
    }
    return codes;
  }
};

TEST(LZWDictionary, InitialDictionaries) {
  auto count = [](auto d) { return std::pair{d.count, d.width}; };
  EXPECT_EQ(count(TLZWDictionary<uint8_t, 2048>::Initial(true)), std::pair(256u, 9u));
  EXPECT_EQ(count(TLZWDictionary<uint8_t, 2048>::Initial(false)), std::pair(403u, 9u));
  EXPECT_EQ(count(TLZWDictionary<uint16_t, 4096>::Initial(true)), std::pair(1024u, 11u));
  EXPECT_EQ(count(TLZWDictionary<uint16_t, 4096>::Initial(false)), std::pair(1172u, 11u));
  // Two-byte extended: the runs of 0xFFFF first, then [0], [1], [1, 0xFFFF] ...
  const auto d = TLZWDictionary<uint16_t, 2048>::Initial(false);
  // Codes 0 to 127 are the runs of 1 to 128 markers, so the single value 0 first appears at 128.
  EXPECT_EQ(d.Length(127), 128u);
  EXPECT_EQ(d.Last(128), 0);
  EXPECT_EQ(d.Length(130), 2u);
  EXPECT_EQ(d.First(130), 1);
  EXPECT_EQ(d.Last(1171), 1023);
}

TEST(LZWBlockCoder, EqualBytesCodeGrowingRuns) {
  TCoder<uint8_t, 2048> coder(true);
  const std::vector<uint8_t> block(8192, 7);
  const auto stream = coder.Encode(block);
  // Runs of 1, 2, ..., 127 bytes (8128), then the last 64: codes 7, 256 .. 381, 318.
  std::vector<uint32_t> expected = {7};
  for (uint32_t code = 256; code <= 381; ++code) expected.push_back(code);
  // A run of L bytes, from 2 up, has the code 254 + L: 256 is the pair, 381 the run of 127, and
  // the remaining 64 bytes give 318.
  expected.push_back(318);
  EXPECT_EQ(coder.Codes(stream), expected);
  EXPECT_EQ(coder.Decode(stream, 8192, 8192), block);
}

TEST(LZWBlockCoder, ExtendedRunOfTheMarkerIsOneCode) {
  TCoder<uint8_t, 2048> coder(false);
  const auto stream = coder.Encode(std::vector<uint8_t>(128, 255));
  EXPECT_EQ(stream, (std::vector<uint8_t>{402 & 0xFF, 402 >> 8}));
}

TEST(LZWBlockCoder, FirstCodeHasTheInitialWidth) {
  TCoder<uint16_t, 4096> coder(true);
  EXPECT_EQ(coder.Encode({1000}), (std::vector<uint8_t>{1000 & 0xFF, 1000 >> 8}));  // 11 bits
  EXPECT_EQ(coder.Decode({1000 & 0xFF, 1000 >> 8}, 16384, 1), std::vector<uint16_t>{1000});
}

TEST(LZWBlockCoder, CodeOfTheStringBeingDefined) {
  TCoder<uint8_t, 2048> coder(true);
  const auto stream = coder.Encode({'a', 'a', 'a'});
  // The second code is 256, the pair the decoder has yet to define; it must build it from the
  // previous string and that string's own first byte.
  EXPECT_EQ(coder.Codes(stream), (std::vector<uint32_t>{'a', 256}));
  EXPECT_EQ(coder.Decode(stream, 3, 3), (std::vector<uint8_t>{'a', 'a', 'a'}));
}

TEST(LZWBlockCoder, FullDictionaryWidensToTwelveBitsAndStopsGrowing) {
  TCoder<uint8_t, 2048> coder(true);
  std::mt19937 rng(3);
  std::vector<uint8_t> block(8192);
  for (uint8_t& b : block) b = uint8_t(rng() % 40);
  const auto stream = coder.Encode(block);
  EXPECT_EQ(coder.work->dictionary.count, 2048u);
  // Codes up to 2047 would fit in 11 bits, yet the width is 12 once the dictionary is full, and
  // the decoder must follow.
  EXPECT_EQ(coder.work->dictionary.width, 12u);
  EXPECT_EQ(coder.Decode(stream, 8192, 8192), block);
}

TEST(LZWBlockCoder, DecodingStopsOnceTheWantedEntryIsOut) {
  TCoder<uint8_t, 2048> coder(true);
  const auto stream = coder.Encode(std::vector<uint8_t>(8192, 1));
  EXPECT_EQ(coder.Decode(stream, 8192, 1).size(), 1u);   // one code
  // Whole codes are written out, so the result may exceed what was wanted: for 4 entries the runs
  // 1 + 2 + 3 give 6.
  EXPECT_EQ(coder.Decode(stream, 8192, 2).size(), 3u);   // runs of 1 and 2
  EXPECT_EQ(coder.Decode(stream, 8192, 4).size(), 6u);
}

TEST(LZWBlockCoder, RoundTripsEveryVariant) {
  std::mt19937 rng(11);
  for (bool plain : {true, false}) {
    std::vector<uint8_t> bytes(16384);
    std::vector<uint16_t> words(16384);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const uint32_t r = rng();
      bytes[i] = r % 5 == 0 ? 255 : uint8_t(r % 23);
      // The plain two-byte dictionary knows values up to 1023, so the marker 0xFFFF needs the
      // extended one.
      words[i] = r % 5 == 0 ? (plain ? 1023 : 0xFFFF) : uint16_t(r % 900);
    }
    TCoder<uint8_t, 4096> b(plain);
    EXPECT_EQ(b.Decode(b.Encode(bytes), 16384, 16384), bytes);
    TCoder<uint16_t, 4096> w(plain);
    EXPECT_EQ(w.Decode(w.Encode(words), 16384, 16384), words);
    const std::vector<uint16_t> half(words.begin(), words.begin() + 8192);
    TCoder<uint16_t, 2048> w2(plain);
    EXPECT_EQ(w2.Decode(w2.Encode(half), 8192, 8192), half);
  }
}

TEST(LZWBlockCoder, EncoderFailsWithoutRoomOrForValuesWithoutAString) {
  TCoder<uint16_t, 2048> plain(true);
  EXPECT_TRUE(plain.Encode({5, 1024, 5}).empty());
  EXPECT_TRUE(plain.Encode({0xFFFF}).empty());
  TCoder<uint16_t, 2048> extended(false);
  EXPECT_FALSE(extended.Encode({0xFFFF, 5}).empty());
  std::vector<uint8_t> out(4);
  const std::vector<uint8_t> block = {1, 2, 3};  // three 9-bit codes need 4 bytes
  TCoder<uint8_t, 2048> bytes(true);
  EXPECT_EQ(EncodeLZWBlock(*bytes.work, *bytes.initial, out.data(), 4, block.data(), 3), 4u);
  std::fill(out.begin(), out.end(), 0);
  EXPECT_EQ(EncodeLZWBlock(*bytes.work, *bytes.initial, out.data(), 3, block.data(), 3),
            0u);
}

TEST(LZWBlockCoder, DamagedStreamsAreRejected) {
  TCoder<uint8_t, 2048> coder(true);
  const std::vector<uint8_t> block = {1, 2, 1, 2, 1, 2, 3};
  const auto stream = coder.Encode(block);
  EXPECT_EQ(coder.Decode(stream, 7, 7), block);
  EXPECT_TRUE(coder.Decode(stream, 6, 7).empty());  // too little room
  EXPECT_TRUE(coder.Decode({stream.begin(), stream.end() - 2}, 7, 7).empty());  // cut short
  EXPECT_TRUE(coder.Decode({0xFF, 0x01}, 7, 1).empty());  // first code 511, undefined
  // 'a' then 300: far beyond the 257 strings known.
  EXPECT_TRUE(coder.Decode({'a', 300 << 1 & 0xFF, 300 >> 7, 0}, 7, 2).empty());
}

}  // namespace
}  // namespace RandomAccessLZWBuffer

/*
 * Checks the LZ4 container codec from both ends: exact bytes where a test pins the format, round
 * trips where the content alone matters. The helpers move buffers allocated by the codec into
 * vectors. A container begins with a 16-byte header: a four-character magic, the decoded length at
 * offset 4 and the container's length at 8. A block list has a 32-byte header with a block count
 * at 12, followed by complete single-block containers. The later tests patch these fields and
 * expect the decoder to refuse the result.
 */
#include "codecs/lz4_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>


namespace {

using Bytes = std::vector<uint8_t>;

// Takes a malloc'ed codec result over into a vector.
Bytes Adopt(uint8_t* data, size_t length) {
  Bytes bytes(data, data + length);
  std::free(data);
  return bytes;
}

Bytes Encode(const Bytes& input, bool extended) {
  uint8_t* out = nullptr;
  size_t length = 0;
  EXPECT_TRUE(EncodeLZ4BlockVariant(input.data(), input.size(), out, length, extended));
  return Adopt(out, length);
}

Bytes EncodeList(const Bytes& input, uint64_t blocks, uint64_t threads) {
  uint8_t* out = nullptr;
  size_t length = 0;
  EXPECT_TRUE(EncodeLZ4BlockList(input.data(), input.size(), out, length, blocks, threads));
  return Adopt(out, length);
}

// Decodes, or returns nullopt-like empty flag through ok.
Bytes Decode(const Bytes& container, bool& ok) {
  uint8_t* out = nullptr;
  size_t length = 0;
  ok = DecodeLZ4Container(container.data(), container.size(), out, length);
  if (!ok) {
    // A refused container must leave a null pointer and a zero length, so there is nothing to free
    // on this path.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 0u);
    return {};
  }
  return Adopt(out, length);
}

Bytes DecodeOk(const Bytes& container) {
  bool ok;
  Bytes out = Decode(container, ok);
  EXPECT_TRUE(ok);
  return out;
}

bool DecodeFails(const Bytes& container) {
  bool ok;
  Decode(container, ok);
  return !ok;
}

enum class Kind { Random, Repetitive, Text };

// The generator is seeded, so a second call with the same arguments yields the same bytes and a
// test need not keep a copy. Repetitive data holds i / 4096 except at multiples of 7, which gives
// runs of six equal bytes between random ones.
Bytes Sample(Kind kind, size_t size, uint32_t seed = 7) {
  std::mt19937 rng(seed);
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) {
    switch (kind) {
      case Kind::Random: data[i] = uint8_t(rng()); break;
      case Kind::Repetitive: data[i] = uint8_t(i % 7 == 0 ? rng() % 3 : i / 4096); break;
      case Kind::Text: data[i] = uint8_t("abcab  cabbage"[rng() % 14]); break;
    }
  }
  return data;
}

TEST(LZ4Container, EmptyInputIsSeventeenBytes) {
  for (bool extended : {false, true}) {
    const Bytes c = Encode({}, extended);
    // These are 16 header bytes and one closing token of zero: even an empty input ends with a
    // token.
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(std::memcmp(c.data(), extended ? "LZ4e" : "LZ4 ", 4), 0);
    EXPECT_EQ(ReadLE<uint32_t>(&c[4]), 0u);
    EXPECT_EQ(ReadLE<uint32_t>(&c[8]), 17u);
    EXPECT_EQ(ReadLE<uint32_t>(&c[12]), 0u);
    EXPECT_EQ(c[16], 0);
    EXPECT_TRUE(DecodeOk(c).empty());
  }
}

TEST(LZ4Container, HundredEqualBytesGiveTheKnownStream) {
  const Bytes input(100, 'x');
  const Bytes c = Encode(input, false);
  const Bytes stream(c.begin() + 16, c.end());
  // A token holds the literal count in its high half and the match length less 4 in its low half.
  // The last match reads 15 + 65 + 4 = 84, and 4 + 4 + 8 + 84 gives the 100 input bytes.
  const Bytes expected = {0x40, 'x', 'x', 'x', 'x', 4, 0,  // 4 literals, match 4 at 4
                          0x04, 8, 0,                       // match 8 at 8
                          0x0F, 16, 0, 65,                  // match 84 at 16
                          0x00};
  EXPECT_EQ(stream, expected);
  EXPECT_EQ(ReadLE<uint32_t>(&c[8]), c.size());
  EXPECT_EQ(DecodeOk(c), input);
}

TEST(LZ4Container, LiteralContinuationBytes) {
  // Literal runs of 15 and 270 bytes: continuation 0, and 255 then 0.
  for (auto [count, continuation] : {std::pair{15, Bytes{0}}, std::pair{270, Bytes{255, 0}}}) {
    // Random bytes of these lengths give no match, so the input is one literal run. A high half of
    // 15 calls for continuation bytes, added until one is below 255: 15 + 0 = 15, and 15 + 255 + 0
    // = 270.
    const Bytes input = Sample(Kind::Random, count);
    const Bytes c = Encode(input, false);
    EXPECT_EQ(c[16], 0xF0);
    EXPECT_EQ(Bytes(c.begin() + 17, c.begin() + 17 + continuation.size()), continuation);
    EXPECT_EQ(c.size(), 17 + continuation.size() + count);
  }
}

TEST(LZ4Container, ShortInputsHaveNoMatch) {
  for (size_t n = 1; n <= 3; ++n) {
    // A match takes at least 4 bytes, so up to three equal bytes stay literals: header 16, token
    // 1, then n bytes.
    const Bytes input(n, 0);
    const Bytes c = Encode(input, false);
    EXPECT_EQ(c.size(), 17 + n);
    EXPECT_EQ(DecodeOk(c), input);
  }
}

// A random chunk repeated at a distance of 0x10000: only the extended variant
// reaches it, and only when it is 19 bytes or longer.
TEST(LZ4Container, ExtendedVariantTakesFarMatchesOfNineteenOrMore) {
  for (size_t chunk : {18u, 40u}) {
    Bytes input = Sample(Kind::Random, 0x10000 + chunk);
    // The last chunk becomes a copy of the first, 0x10000 bytes back. That is one more than a
    // two-byte offset can express, so the standard variant cannot refer to it.
    std::copy_n(input.begin(), chunk, input.end() - chunk);
    const Bytes standard = Encode(input, false);
    const Bytes extended = Encode(input, true);
    EXPECT_EQ(DecodeOk(standard), input);
    EXPECT_EQ(DecodeOk(extended), input);
    if (chunk < 19) {
      EXPECT_TRUE(std::equal(standard.begin() + 4, standard.end(), extended.begin() + 4));
    } else {
      // ... length byte with the long-offset bit, offset 0x10000 in three bytes, closing token
      const Bytes tail(extended.end() - 5, extended.end());
      // For chunk 40 the length byte is 0x80 | 21 = 0x95; the offset bytes 0, 0, 1 are 0x10000
      // with the low byte first.
      EXPECT_EQ(tail, (Bytes{uint8_t(0x80 | (chunk - 19)), 0, 0, 1, 0}));
      EXPECT_GT(standard.size(), extended.size());
    }
  }
}

struct RoundTripCase {
  Kind kind;
  size_t size;
};

class LZ4RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(LZ4RoundTrip, EveryEncoderRoundTrips) {
  const Bytes input = Sample(GetParam().kind, GetParam().size);
  EXPECT_EQ(DecodeOk(Encode(input, false)), input);
  EXPECT_EQ(DecodeOk(Encode(input, true)), input);
  for (uint64_t blocks : {1, 3, 8}) EXPECT_EQ(DecodeOk(EncodeList(input, blocks, 4)), input);
}

// 64 KiB is both the standard window and its aging period; several of them
// make the table age and trim.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LZ4RoundTrip,
    testing::ValuesIn(std::vector<RoundTripCase>{
        {Kind::Random, 0},          {Kind::Random, 1},          {Kind::Repetitive, 1},
        {Kind::Random, 0xFFFF},     {Kind::Repetitive, 0xFFFF}, {Kind::Text, 0xFFFF},
        {Kind::Random, 0x10000},    {Kind::Repetitive, 0x10000}, {Kind::Text, 0x10000},
        {Kind::Random, 0x10001},    {Kind::Random, 0x34567},    {Kind::Repetitive, 0x34567},
        {Kind::Text, 0x34567}}));

TEST(LZ4Container, CapacityHoldsIncompressibleInputs) {
  // 14 and 15, and 269 and 270, lie on either side of the lengths where a literal run needs
  // another continuation byte.
  for (size_t n : {0u, 1u, 14u, 15u, 39u, 269u, 270u, 5000u}) {
    const Bytes c = Encode(Sample(Kind::Random, n, uint32_t(n)), false);
    EXPECT_LE(c.size(), LZ4ContainerCapacity(n)) << n;
  }
}

TEST(LZ4Container, CallersBufferMustHoldTheCapacity) {
  const Bytes input = Sample(Kind::Text, 1000);
  // One byte under the capacity must be refused whatever the text would compress to. The pointer
  // has to come back unchanged, because it is still the caller's and goes to realloc below.
  size_t length = LZ4ContainerCapacity(input.size()) - 1;
  uint8_t* out = static_cast<uint8_t*>(std::malloc(length));
  uint8_t* const given = out;
  EXPECT_FALSE(EncodeLZ4eBlockNoShrink(input.data(), input.size(), out, length));
  EXPECT_EQ(out, given);
  length = LZ4ContainerCapacity(input.size());
  out = static_cast<uint8_t*>(std::realloc(out, length));
  ASSERT_TRUE(EncodeLZ4eBlockNoShrink(input.data(), input.size(), out, length));
  EXPECT_EQ(DecodeOk(Adopt(out, length)), input);
}

TEST(LZ4BlockList, ThreadCountDoesNotChangeTheContainer) {
  const Bytes input = Sample(Kind::Text, 0x50000);
  const Bytes single = EncodeList(input, 8, 1);
  EXPECT_EQ(EncodeList(input, 8, 8), single);
  EXPECT_EQ(EncodeList(input, 8, 32), single);
}

TEST(LZ4BlockList, BlocksAreSingleBlockContainersOfEqualSlices) {
  const size_t blockLength = 524288;
  const Bytes input = Sample(Kind::Repetitive, 8 * blockLength);
  const Bytes list = EncodeList(input, 8, 8);
  EXPECT_EQ(std::memcmp(list.data(), "lz4 ", 4), 0);
  EXPECT_EQ(ReadLE<uint32_t>(&list[4]), input.size());
  EXPECT_EQ(ReadLE<uint32_t>(&list[8]), list.size() - 32);
  ASSERT_EQ(ReadLE<uint32_t>(&list[12]), 8u);
  size_t offset = 32;
  for (size_t j = 0; j < 8; ++j) {
    const Bytes slice(input.begin() + j * blockLength, input.begin() + (j + 1) * blockLength);
    const Bytes block = Encode(slice, false);
    ASSERT_LE(offset + block.size(), list.size());
    // A block inside the list is byte for byte what the single-block encoder makes of its slice,
    // header included. Adding up the lengths therefore finds the next block, and the check after
    // the loop rules out trailing bytes.
    EXPECT_EQ(Bytes(list.begin() + offset, list.begin() + offset + block.size()), block) << j;
    offset += block.size();
  }
  EXPECT_EQ(offset, list.size());
}

TEST(LZ4BlockList, LastBlockTakesTheRest) {
  const Bytes input = Sample(Kind::Text, 1000);  // blocks of 336, the last 328
  const Bytes list = EncodeList(input, 3, 3);
  ASSERT_EQ(ReadLE<uint32_t>(&list[12]), 3u);
  // The container length at offset 8 of a block leads to the next one. 1000 / 3 is 333.3, raised
  // to 336, a multiple of 16; two such blocks cover 672 bytes and leave 328.
  const size_t second = 32 + ReadLE<uint32_t>(&list[32 + 8]);
  const size_t third = second + ReadLE<uint32_t>(&list[second + 8]);
  EXPECT_EQ(ReadLE<uint32_t>(&list[second + 4]), 336u);
  EXPECT_EQ(ReadLE<uint32_t>(&list[third + 4]), 328u);
  EXPECT_EQ(DecodeOk(list), input);
}

TEST(LZ4BlockList, ManyCoresOnAShortInputMakeNoEmptyBlocks) {
  const Bytes input = Sample(Kind::Text, 100);
  // Dividing 100 bytes by 64 would give slices of 2 at most; with 16 bytes to a block, 6 are full
  // and the seventh holds 4.
  const Bytes list = EncodeList(input, 64, 4);  // blocks of 16 bytes: 7 of them
  EXPECT_EQ(ReadLE<uint32_t>(&list[12]), 7u);
  EXPECT_EQ(DecodeOk(list), input);
}

TEST(LZ4Encode, ChoosesTheContainerBySize) {
  // One byte below 2 MiB still gives a single-block container. At 2 MiB just the round trip is
  // checked, not the magic.
  const Bytes small = Sample(Kind::Text, 0x1FFFFF);
  uint8_t* out = nullptr;
  size_t length = 0;
  ASSERT_TRUE(EncodeLZ4(small.data(), small.size(), out, length));
  EXPECT_EQ(std::memcmp(out, "LZ4 ", 4), 0);
  std::free(out);
  const Bytes large = Sample(Kind::Text, 0x200000);
  out = nullptr;
  ASSERT_TRUE(EncodeLZ4(large.data(), large.size(), out, length));
  const Bytes container = Adopt(out, length);
  EXPECT_EQ(DecodeOk(container), large);
}

TEST(LZ4Decode, MagicTwoTakesTheLengthFromOffsetTwelve) {
  Bytes c = Encode(Sample(Kind::Text, 300), false);
  const uint32_t length = ReadLE<uint32_t>(&c[4]);
  // With '2' as the last magic character the decoded length is read at 12; zeroing offset 4 shows
  // that the usual place is not relied on.
  c[3] = '2';
  WriteLE<uint32_t>(&c[4], 0);
  WriteLE<uint32_t>(&c[12], length);
  EXPECT_EQ(DecodeOk(c), Sample(Kind::Text, 300));
}

TEST(LZ4Decode, AcceptsOverlappingShortMatches) {
  // 2 literals, then a match of 10 at distance 1 and one of 7 at distance 3.
  Bytes c = {'L', 'Z', '4', ' ', 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
             0x26, 'a', 'b', 1, 0, 0x03, 3, 0, 0x00};
  // The header states 19 decoded bytes: 2 + 10 + 7. Both matches are longer than their distance,
  // so they read bytes they have just written, and copying the whole range at once would go wrong.
  WriteLE<uint32_t>(&c[8], uint32_t(c.size()));
  const Bytes out = DecodeOk(c);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abbbbbbbbbbbbbbbbbb");
}

TEST(LZ4Decode, CallersBufferIsGrownWhenTooSmall) {
  const Bytes input = Sample(Kind::Text, 5000);
  const Bytes c = Encode(input, true);
  size_t length = 10;
  uint8_t* out = static_cast<uint8_t*>(std::malloc(length));
  ASSERT_TRUE(DecodeLZ4Container(c.data(), c.size(), out, length));
  EXPECT_EQ(Adopt(out, length), input);
}

TEST(LZ4Decode, RejectsDamagedContainers) {
  const Bytes good = Encode(Sample(Kind::Text, 3000), false);
  auto damaged = [&](auto change) {
    Bytes c = good;
    change(c);
    return DecodeFails(c);
  };
  EXPECT_TRUE(damaged([](Bytes& c) { c[0] = 'X'; }));
  EXPECT_TRUE(damaged([](Bytes& c) { c.resize(10); }));
  EXPECT_TRUE(damaged([](Bytes& c) { c.resize(c.size() - 5); }));              // short
  // Long and short here describe the stream, which yields 3000 bytes, against the announced
  // length.
  EXPECT_TRUE(damaged([](Bytes& c) { WriteLE<uint32_t>(&c[4], 2999); }));       // too long
  EXPECT_TRUE(damaged([](Bytes& c) { WriteLE<uint32_t>(&c[4], 3001); }));       // too short
  EXPECT_TRUE(damaged([](Bytes& c) { WriteLE<uint32_t>(&c[4], 0xFFFFFFFF); }));  // impossible
  EXPECT_TRUE(damaged([](Bytes& c) { c.push_back(0x10); c.push_back('z'); }));  // extra bytes
  // The first match reaches back before the start of the output.
  EXPECT_TRUE(DecodeFails({'L', 'Z', '4', ' ', 8, 0, 0, 0, 23, 0, 0, 0, 0, 0, 0, 0,
                           0x10, 'a', 9, 0, 0x00, 0, 0}));
  EXPECT_TRUE(DecodeFails({'L', 'Z', '4', ' ', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                           0x10, 'a', 0, 0, 0x00}));  // distance 0
}

TEST(LZ4Decode, BlockListWithADamagedBlockFails) {
  const Bytes input = Sample(Kind::Text, 10000);
  const Bytes list = EncodeList(input, 3, 3);
  Bytes c = list;
  // The first block starts after the 32-byte list header, and its own length leads to the second,
  // whose magic is then spoiled while the first stays valid.
  const size_t second = 32 + ReadLE<uint32_t>(&c[32 + 8]);
  c[second] = 'Q';
  EXPECT_TRUE(DecodeFails(c));
  c = list;
  WriteLE<uint32_t>(&c[12], 4);  // one block more than there is
  EXPECT_TRUE(DecodeFails(c));
  c = list;
  WriteLE<uint32_t>(&c[4], uint32_t(input.size() + 1));
  EXPECT_TRUE(DecodeFails(c));
  c = list;
  WriteLE<uint32_t>(&c[32 + 8], uint32_t(c.size()));  // first block runs past the end
  EXPECT_TRUE(DecodeFails(c));
}

}  // namespace

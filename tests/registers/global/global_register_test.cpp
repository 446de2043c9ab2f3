/*
 * Checks how a register turns a stored value into plies, whichever way the values are kept. The
 * same sample goes in as a plain array, an open data file, a run-length image and a packed LZW
 * file, and must read alike from each. Further tests cover two-byte values, the two-bit store,
 * whose bits come back unconverted, and the byte layout of the run-length image. The registers are
 * filled by hand, so size, storage kind and loaded flag have to agree with the bytes.
 */
#include "registers/global/global_register.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "global_register_support.h"
#include "registers/global/indexes/position_types.h"
#include "registers/global/packed_copies.h"

namespace {

using TPacker = RandomAccessLZWBuffer::CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;

// The register gets its own copy, so the caller may pass a temporary. The byte count set here is
// also what bounds a read: an index past it gives unknown.
void InstallArray(TGlobalRegister& reg, const std::vector<uint8_t>& bytes, uint8_t kind = GLOBAL_REGISTER_ARRAY) {
  reg.m_pData = static_cast<uint8_t*>(std::malloc(bytes.size()));
  std::memcpy(reg.m_pData, bytes.data(), bytes.size());
  reg.m_nDataBytes = bytes.size();
  reg.m_nStorageKind = kind;
  reg.m_bLoaded = 1;
}

// Values 0, 1, 2, 255 at the indexes 1..4 of a Q register's value file.
std::vector<uint8_t> SampleValues() {
  // Index 1 holds 1, index 2 holds 2, index 3 holds 255, and the rest, index 4 included, hold 0.
  std::vector<uint8_t> values = ValueFile(40960, 0, 0);
  values[1] = 1;
  values[2] = 2;
  values[3] = 255;
  return values;
}

// A stored n above 0 reads as 2n - 1 plies, so 1 gives 1 and 2 gives 3. 0 stays 0, and 255 is the
// mark for unknown.
void ExpectSampleReads(TGlobalRegister& reg, const char* kind) {
  EXPECT_EQ(reg.ReadValueOfIndex(4), 0) << kind;
  EXPECT_EQ(reg.ReadValueOfIndex(1), 1) << kind;
  EXPECT_EQ(reg.ReadValueOfIndex(2), 3) << kind;
  EXPECT_EQ(reg.ReadValueOfIndex(3), REGISTER_VALUE_UNKNOWN) << kind;
}

}  // namespace

TEST(GlobalRegisterStore, PositionCounts) {
  // A pawnless index has 10 white king digits: 10 * 64 * 64 = 40960. With a pawn there are 32 king
  // digits and 48 pawn squares: 32 * 64 * 48 = 98304.
  EXPECT_EQ(TGlobalRegister(PositionTypeCodeOf("Q")).GetPositionCount(), 40960u);
  EXPECT_EQ(TGlobalRegister(PositionTypeCodeOf("P")).GetPositionCount(), 98304u);
  TGlobalRegister six(PositionTypeCodeOf("QRrb"));
  EXPECT_TRUE(six.m_bTwoBitStore);
  // Two bits a position put four positions into one byte.
  EXPECT_EQ(six.GetDataMemorySize(), six.GetPositionCount() / 4);
}

TEST(GlobalRegisterStore, EveryKindReadsThePlies) {
  TPrecalcFolder folder;
  const std::vector<uint8_t> values = SampleValues();
  {
    TGlobalRegister plain(PositionTypeCodeOf("Q"));
    InstallArray(plain, values);
    ExpectSampleReads(plain, "plain");
    EXPECT_EQ(plain.ReadValueOfIndex(40960), REGISTER_VALUE_UNKNOWN);  // past the array
  }
  {
    TGlobalRegister disk(PositionTypeCodeOf("Q"));
    const auto path = folder.Write("Q", "", values);
    disk.m_pDataFile = std::fopen(path.c_str(), "rb");
    // Write appends the seal to the file, so the length set here is that of the values alone;
    // index 40960 would otherwise read a seal byte.
    disk.m_nDataFileBytes = values.size();
    ExpectSampleReads(disk, "disk");
    EXPECT_EQ(disk.ReadValueOfIndex(40960), REGISTER_VALUE_UNKNOWN) << "the seal is no value";
  }
  {
    TGlobalRegister runs(PositionTypeCodeOf("Q"));
    std::string image;
    ASSERT_TRUE(BuildRunLengthImage(values.data(), values.size(), image));
    InstallArray(runs, std::vector<uint8_t>(image.begin(), image.end()), GLOBAL_REGISTER_RUN_LENGTH);
    ExpectSampleReads(runs, "run length");
    EXPECT_EQ(runs.ReadValueOfIndex(40959), 0);
  }
  {
    TPacker packer;
    ASSERT_TRUE(packer.Pack(values.size(), values.data(), true, 0, 0));
    const auto path = folder.Path() / "Q.packed.lzw";
    ASSERT_TRUE(packer.SaveToFile(path, true, 0));
    TGlobalRegister packed(PositionTypeCodeOf("Q"));
    ASSERT_TRUE(packed.LoadPackedLZW(path.string(), false, true));
    EXPECT_TRUE(packed.IsPacked());
    ExpectSampleReads(packed, "packed");
  }
  {
    // Two-byte values are never unknown.
    TGlobalRegister wide(PositionTypeCodeOf("Q"));
    wide.m_nValueWidth = 2;
    // The low byte comes first: index 1 is 255 and gives 2 * 255 - 1 = 509, index 2 is 256 and
    // gives 511.
    InstallArray(wide, {0, 0, 255, 0, 0, 1});
    EXPECT_EQ(wide.ReadValueOfIndex(1), 509);
    EXPECT_EQ(wide.ReadValueOfIndex(2), 2 * 256 - 1);
  }
}

TEST(GlobalRegisterStore, TwoBitStoreGivesItsBitsRaw) {
  TGlobalRegister bits(PositionTypeCodeOf("Q"));
  bits.m_bTwoBitStore = 1;
  InstallArray(bits, std::vector<uint8_t>(40960 / 4, 0));
  bits.SetMateByIndex(5, 1);
  // The second call adds its bit to the first, so index 5 ends as 1 | 2 = 3.
  bits.SetMateByIndex(5, 2);
  bits.SetMateByIndex(6, 2);
  EXPECT_EQ(bits.ReadValueOfIndex(5), 3);
  EXPECT_EQ(bits.ReadValueOfIndex(6), 2);
  EXPECT_EQ(bits.ReadValueOfIndex(7), 0);
  // Byte 1 holds the indexes 4 to 7, lowest bits first: 3 << 2 for index 5 and 2 << 4 for index 6
  // make 0x0C + 0x20.
  EXPECT_EQ(bits.m_pData[1], 0x2C);
}

TEST(GlobalRegisterStore, RunsStayInsideTheirBlocks) {
  // 2048 equal values: sixteen literals each with a repeat byte of 127, and
  // the next block starts with its own literal.
  std::vector<uint8_t> values(4096, 7);
  std::string image;
  ASSERT_TRUE(BuildRunLengthImage(values.data(), values.size(), image));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.data());
  ASSERT_EQ(ReadLE<uint32_t>(bytes + 4), 2u);
  // Where the second block starts, counted from the stream at byte 16: sixteen pairs of literal
  // and repeat byte take 32 bytes.
  EXPECT_EQ(ReadLE<uint32_t>(bytes + 12), 32u);
  const uint8_t* stream = bytes + 16;
  for (int i = 0; i < 64; i += 2) {
    EXPECT_EQ(stream[i], 7) << i;
    EXPECT_EQ(stream[i + 1], 0xFE) << i;
  }
  EXPECT_EQ(ReadLE<uint32_t>(bytes), image.size());

  // Shifted by one literal, a run is cut at the block's end.
  values[0] = 0;
  // After the leading 0 the first block has 2047 sevens: 15 full runs of 128 and a last one of
  // 127, which must not reach into the next block.
  ASSERT_TRUE(BuildRunLengthImage(values.data(), values.size(), image));
  TGlobalRegister runs(PositionTypeCodeOf("Q"));
  InstallArray(runs, std::vector<uint8_t>(image.begin(), image.end()), GLOBAL_REGISTER_RUN_LENGTH);
  for (uint64_t i = 0; i < values.size(); ++i) ASSERT_EQ(runs.ReadValueOfIndex(i), i ? 13 : 0) << i;
  // 0x80 cannot be told from a repeat byte, so the builder refuses the whole image.
  values[100] = 0x80;
  EXPECT_FALSE(BuildRunLengthImage(values.data(), values.size(), image));
}

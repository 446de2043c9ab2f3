#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <thread>

#include "app/settings.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "codecs/random_access_lzw_buffer.h"
#include "global_register_support.h"
#include "registers/global/global_register.h"
#include "registers/global/indexes/position_types.h"

namespace {

using TPacker = RandomAccessLZWBuffer::CRandomAccessLZWBuffer<unsigned char, 16384, 0, 1, 0, 0>;
constexpr uint64_t Q_COUNT = 40960;

void WritePacked(TPrecalcFolder& folder, const std::string& type, const std::vector<uint8_t>& values) {
  TPacker packer;
  ASSERT_TRUE(packer.Pack(values.size(), values.data(), true, 0, 0));
  ASSERT_TRUE(packer.SaveToFile(folder.Path() / "Precalc" / (type + ".precalc.packed.lzw"), true, 0));
}

// The values as the generator's LZ4 copy holds them, without the seal.
std::vector<uint8_t> LZ4Copy(const std::vector<uint8_t>& values) {
  uint8_t* packed = nullptr;
  size_t length = 0;
  EXPECT_TRUE(EncodeLZ4eBlock(values.data(), values.size(), packed, length));
  std::vector<uint8_t> bytes(packed, packed + length);
  std::free(packed);
  return bytes;
}

}  // namespace

TEST(GlobalRegisterFiles, DefaultSettingsReadFromDiskOrPacked) {
  TPrecalcFolder folder;
  TRecordingHost host;
  std::vector<uint8_t> values = ValueFile(Q_COUNT, 0, 0);
  values[7] = 3;
  folder.Write("Q", "", values);
  WritePacked(folder, "R", values);

  TGlobalRegister q(PositionTypeCodeOf("Q"));
  ASSERT_TRUE(q.LoadSubregister(false, false));
  EXPECT_TRUE(q.HasOpenDataFile());
  EXPECT_EQ(q.ReadValueOfIndex(7), 5);
  TGlobalRegister r(PositionTypeCodeOf("R"));
  ASSERT_TRUE(r.LoadSubregister(false, false));
  EXPECT_TRUE(r.IsPacked());
  EXPECT_EQ(r.ReadValueOfIndex(7), 5);
  TGlobalRegister b(PositionTypeCodeOf("B"));
  EXPECT_FALSE(b.LoadSubregister(false, false));
  EXPECT_TRUE(host.m_Messages.empty());
}

// The generator's two bits a position, a quarter of the value file, is its
// work on the type it holds: only then is it read, with its ".details".
TEST(GlobalRegisterFiles, BitFileIsReadOnlyForTheTypeBeingGenerated) {
  TPrecalcFolder folder;
  TRecordingHost host;
  folder.Write("Q", "", std::vector<uint8_t>(Q_COUNT / 4, 0x0C));
  folder.WriteUnsealed("Q", ".details", ValueFile(Q_COUNT, 0, 0));
  TGlobalRegister solved(PositionTypeCodeOf("Q"));
  EXPECT_FALSE(solved.LoadSubregister(false, false));
  EXPECT_FALSE(solved.m_pData || solved.m_pDetailsFile || solved.HasOpenDataFile());
  ASSERT_EQ(host.m_Messages.size(), 1u);
  EXPECT_NE(host.m_Messages[0].second.find("the generator's unfinished form of the data"), std::string::npos);

  g_pGlobalRegisterContainer->HoldRegisters("Q", true);
  TGlobalRegister bits(PositionTypeCodeOf("Q"));
  const bool loaded = bits.LoadSubregister(true, false);
  std::filesystem::remove(folder.Path() / "Precalc" / "Q.precalc.details");
  TGlobalRegister missing(PositionTypeCodeOf("Q"));
  const bool loadedWithoutDetails = missing.LoadSubregister(true, false);
  g_pGlobalRegisterContainer->HoldRegisters("Q", false);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(bits.m_bTwoBitStore);
  EXPECT_EQ(bits.ReadValueOfIndex(1), 3);
  EXPECT_EQ(bits.ReadValueOfIndex(0), 0);
  EXPECT_FALSE(loadedWithoutDetails);
}

// A data file whose size fits no layout of its type is refused before its
// seal is read (a seal that would fail too is not what the message names),
// and the message says what the file is.
TEST(GlobalRegisterFiles, DataFilesOfAWrongSizeAreRefusedBeforeTheirSeal) {
  const std::vector<uint8_t> values = ValueFile(Q_COUNT, 0, 1);
  const auto lz4 = [](const std::vector<uint8_t>& data) { return Sealed(LZ4Copy(data)); };
  const auto cut = [](std::vector<uint8_t> bytes, size_t by) {
    bytes.resize(bytes.size() - by);
    return bytes;
  };
  const auto withDamagedSeal = [](std::vector<uint8_t> bytes) {
    bytes = Sealed(bytes);
    bytes[bytes.size() - 9] ^= 1;  // the checksum's last byte
    return bytes;
  };
  struct TCase {
    const char* m_sName;
    const char* m_sSuffix;
    std::vector<uint8_t> m_Bytes;
    const char* m_sReason;
  };
  const TCase cases[] = {
      {"empty", "", {}, "the file is empty"},
      {"cut", "", cut(Sealed(values), 100), "the file is cut short: it holds 40876 bytes, the data take 40976"},
      {"longer, its seal damaged", "", withDamagedSeal(ValueFile(Q_COUNT + 7, 0, 1)),
       "the file is longer than the data of this type: it holds 40983 bytes, the data take 40976"},
      {"the generator's bit file", "", Sealed(std::vector<uint8_t>(Q_COUNT / 4, 0)),
       "the file is the generator's unfinished form of the data"},
      {"LZ4 copy empty", ".lz4", {}, "the file is empty"},
      {"LZ4 copy cut", ".lz4", cut(lz4(values), 20), "the file is cut short"},
      {"LZ4 copy of more values", ".lz4", lz4(ValueFile(2 * Q_COUNT, 0, 1)),
       "the file's container announces 81920 bytes of data, the data of this type take 40960"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_sName);
    TPrecalcFolder folder;
    TRecordingHost host;
    g_bGlobalRegisterForceDiskAccess = 0;  // the LZ4 copy is read first then
    const std::string path = folder.WriteUnsealed("Q", c.m_sSuffix, c.m_Bytes).string();
    TGlobalRegister q(PositionTypeCodeOf("Q"));
    EXPECT_FALSE(q.LoadSubregister(false, false));
    EXPECT_FALSE(q.m_pData || q.GetPackedBuffer() || q.HasOpenDataFile());
    ASSERT_EQ(host.m_Messages.size(), 1u);
    const std::string& text = host.m_Messages[0].second;
    EXPECT_EQ(text.rfind(path + ": " + c.m_sReason, 0), 0u) << text;
    EXPECT_EQ(text.find("checksum"), std::string::npos) << text;
  }
}

// A packed copy says in its header how many values it holds and how long
// its image is; a file that fits neither its type nor its own header is not
// read through.
TEST(GlobalRegisterFiles, PackedCopiesOfAWrongSizeAreRefusedBeforeTheirSeal) {
  const auto packed = [](uint64_t count) {
    TPrecalcFolder scratch;
    WritePacked(scratch, "Q", ValueFile(count, 0, 1));
    return ReadFileBytes(scratch.Path() / "Precalc" / "Q.precalc.packed.lzw");
  };
  std::vector<uint8_t> grown = packed(Q_COUNT);
  grown.insert(grown.end() - FILE_SEAL_BYTES, 3, 0);
  std::vector<uint8_t> huge = packed(Q_COUNT);
  WriteLE<uint64_t>(huge.data(), uint64_t(1) << 40);
  const std::pair<std::vector<uint8_t>, const char*> cases[] = {
      {packed(Q_COUNT + 1), "the file holds the values of 40961 positions, this type has 40960"},
      {grown, "the file is longer than the data of this type"},
      {huge, "the file's header announces a packed image larger than any of these data"},
  };
  for (const auto& [bytes, reason] : cases) {
    SCOPED_TRACE(reason);
    TPrecalcFolder folder;
    TRecordingHost host;
    const std::string path = folder.WriteUnsealed("Q", ".packed.lzw", bytes).string();
    TGlobalRegister q(PositionTypeCodeOf("Q"));
    EXPECT_FALSE(q.LoadSubregister(false, false));
    EXPECT_FALSE(q.GetPackedBuffer());
    ASSERT_EQ(host.m_Messages.size(), 1u);
    EXPECT_EQ(host.m_Messages[0].second.rfind(path + ": " + reason, 0), 0u) << host.m_Messages[0].second;
  }
}

// What stands at a data file's name but is no regular file (a folder, a
// pipe) is passed over without blocking, the loader goes on with the other
// files, and the user hears of it once.
TEST(GlobalRegisterFiles, WhatIsNoRegularFileIsNamedOnceAndPassedOver) {
  TPrecalcFolder folder;
  TRecordingHost host;
  g_bGlobalRegisterForceDiskAccess = 0;
  const std::filesystem::path precalc = folder.Path() / "Precalc";
  std::filesystem::create_directory(precalc / "Q.precalc.lz4");
  ASSERT_EQ(mkfifo((precalc / "Q.precalc").c_str(), 0600), 0);
  WritePacked(folder, "Q", ValueFile(Q_COUNT, 0, 2));
  for (int load = 0; load < 2; ++load) {
    TGlobalRegister q(PositionTypeCodeOf("Q"));
    ASSERT_TRUE(q.LoadSubregister(false, false));
    EXPECT_TRUE(q.IsPacked());
    EXPECT_EQ(q.ReadValueOfIndex(7), 3);
  }
  ASSERT_EQ(host.m_Messages.size(), 2u);
  for (const auto& [caption, text] : host.m_Messages)
    EXPECT_NE(text.find("this is not a regular file (it is a folder, a pipe or a device); it was not used"),
              std::string::npos)
        << text;
}

TEST(GlobalRegisterFiles, FullLoadsFromTheValueFileAndTheLZ4Copy) {
  TPrecalcFolder folder;
  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = 1 << 20;
  std::vector<uint8_t> values = ValueFile(Q_COUNT, 0, 2);
  values[9] = 255;
  folder.Write("Q", "", values);
  {
    TRecordingHost host;
    TGlobalRegister q(PositionTypeCodeOf("Q"));
    ASSERT_TRUE(q.LoadSubregister(false, false));
    EXPECT_TRUE(q.IsPlainArray());
    EXPECT_EQ(q.ReadValueOfIndex(5), 3);
    ASSERT_EQ(host.m_Messages.size(), 1u);  // not fully generated
    EXPECT_EQ(host.m_Messages[0].second, "Dane dla pozycji typu Q wyglądają na nie do końca wygenerowane.");
  }
  folder.Write("R", ".lz4", LZ4Copy(values));
  TGlobalRegister r(PositionTypeCodeOf("R"));
  ASSERT_TRUE(r.LoadSubregister(false, false));
  EXPECT_TRUE(r.IsPlainArray());
  EXPECT_EQ(r.ReadValueOfIndex(5), 3);
}

TEST(GlobalRegisterFiles, DamagedFilesInstallNothing) {
  TPrecalcFolder folder;
  std::vector<uint8_t> values = ValueFile(Q_COUNT, 0, 1);
  WritePacked(folder, "Q", values);
  const auto path = folder.Path() / "Precalc" / "Q.precalc.packed.lzw";
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  bytes.resize(bytes.size() / 2);
  WriteFileBytes(path, bytes);
  TGlobalRegister q(PositionTypeCodeOf("Q"));
  EXPECT_FALSE(q.LoadSubregister(false, false));
  EXPECT_FALSE(q.GetPackedBuffer());

  g_bGlobalRegisterForceDiskAccess = 0;
  g_nPrecalculatedDataQuotaBytes = 1 << 20;
  folder.Write("R", ".lz4", {'L', 'Z', '4', 'e', 0xFF, 0xFF, 0, 0});
  TGlobalRegister r(PositionTypeCodeOf("R"));
  EXPECT_FALSE(r.LoadSubregister(false, false));
  EXPECT_FALSE(r.m_pData);
}

// The data files as a hand (or a fault) leaves them: every value made 1 and
// the old seal kept, or no seal at all (a file of an older version, or made
// by hand at the right size). Each is refused and named in a message, and
// nothing of it is installed; the file as the program sealed it loads.
TEST(GlobalRegisterFiles, DataFilesWhoseSealFailsAreRefused) {
  const std::vector<uint8_t> values = ValueFile(Q_COUNT, 0, 2), ones = ValueFile(Q_COUNT, 0, 1);
  const auto lz4 = LZ4Copy;
  const auto lzw = [](const std::vector<uint8_t>& data) {
    TPrecalcFolder scratch;
    WritePacked(scratch, "Q", data);
    return Unsealed(ReadFileBytes(scratch.Path() / "Precalc" / "Q.precalc.packed.lzw"));
  };
  const auto withSealOf = [](std::vector<uint8_t> bytes, const std::vector<uint8_t>& other) {
    const std::vector<uint8_t> sealed = Sealed(other);
    bytes.insert(bytes.end(), sealed.end() - FILE_SEAL_BYTES, sealed.end());
    return bytes;
  };
  struct TCase {
    const char* m_sName;
    const char* m_sSuffix;
    std::vector<uint8_t> m_Content;   // as the program wrote it
    std::vector<uint8_t> m_Crafted;   // its content made every value 1
  };
  const TCase cases[] = {
      {"value file", "", values, ones},
      {"LZ4 copy", ".lz4", lz4(values), lz4(ones)},
      {"packed copy", ".packed.lzw", lzw(values), lzw(ones)},
  };
  for (const TCase& c : cases) {
    const std::pair<std::vector<uint8_t>, const char*> files[] = {
        {withSealOf(c.m_Crafted, c.m_Content), "checksum does not match its content"},
        {c.m_Crafted, "carries no checksum"},
        {Sealed(c.m_Content), nullptr},
    };
    for (const auto& [bytes, reason] : files) {
      SCOPED_TRACE(std::string(c.m_sName) + ": " + (reason ? reason : "sealed"));
      TPrecalcFolder folder;
      TRecordingHost host;
      g_bGlobalRegisterForceDiskAccess = 0;  // the LZ4 copy is read first then
      const std::string path = folder.WriteUnsealed("Q", c.m_sSuffix, bytes).string();
      TGlobalRegister q(PositionTypeCodeOf("Q"));
      if (!reason) {
        ASSERT_TRUE(q.LoadSubregister(false, false));
        EXPECT_EQ(q.ReadValueOfIndex(7), 3);
        EXPECT_TRUE(host.m_Messages.empty());
        continue;
      }
      EXPECT_FALSE(q.LoadSubregister(false, false));
      EXPECT_FALSE(q.m_pData || q.GetPackedBuffer() || q.HasOpenDataFile());
      ASSERT_EQ(host.m_Messages.size(), 1u);
      EXPECT_EQ(host.m_Messages[0].second.rfind(path + ": the file", 0), 0u) << host.m_Messages[0].second;
      EXPECT_NE(host.m_Messages[0].second.find(reason), std::string::npos) << host.m_Messages[0].second;
    }
  }
}

TEST(GlobalRegisterFiles, FolderAndNameRules) {
  TPrecalcFolder folder;
  const std::string previous = g_wsPrecalcPath;
  g_wsPrecalcPath.clear();
  TGlobalRegister qr(PositionTypeCodeOf("Qr")), qp(PositionTypeCodeOf("Qp"));
  EXPECT_EQ(qr.GetFileName(0, false, true), "");
  EXPECT_EQ(qr.GetFileName(2, true, false), (folder.Path() / "Precalc" / "Qr_.precalc.details.packed.lzw").string());
  // A folder by the number of men, asked once per run.
  std::filesystem::create_directories(folder.Path() / "Precalc" / "4pieces+pawns");
  EXPECT_EQ(qp.GetFileName(1, false, false), (folder.Path() / "Precalc" / "4pieces+pawns" / "Qp_.precalc.lz4").string());
  g_wsPrecalcPath = (folder.Path() / "elsewhere").string();
  EXPECT_EQ(qr.GetFileName(0, false, true), (folder.Path() / "elsewhere" / "Qr_.precalc").string());
  g_wsPrecalcPath = previous;

  TGlobalRegister named;
  named.m_sDataFileName = "CustomPrecalc/x.precalc.lz4";
  EXPECT_EQ(named.GetFileName(1, false, false), (folder.Path() / "CustomPrecalc" / "x.precalc.lz4").string());
  EXPECT_EQ(named.GetFileName(2, false, false), (folder.Path() / "CustomPrecalc" / "x.precalc.lz4_SKIPTHIS").string());
  EXPECT_FALSE(named.LoadSubregister(false, false));  // no type
}

TEST(GlobalRegisterFiles, BufferedDetailsWritesLandInOrder) {
  TPrecalcFolder folder;
  TGlobalRegister q(PositionTypeCodeOf("Q"));
  const std::string path = q.GetFileName(0, true, false);
  ASSERT_TRUE(q.OpenDetailsFileForUpdate(path, Q_COUNT));
  // More than one batch from several threads; the last batch stays buffered.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (uint64_t i = uint64_t(t); i < Q_COUNT; i += 4) ASSERT_TRUE(SetBitData(q, i, uint16_t(i % 7 + 1)));
    });
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(q.FlushBitDataBuffer(q.m_vecPrimaryIndexes, q.m_vecPrimaryValues));
  std::fflush(q.m_pDetailsFile);
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), Q_COUNT);
  for (uint64_t i = 0; i < Q_COUNT; ++i) ASSERT_EQ(bytes[i], i % 7 + 1) << i;
}

namespace {

// A mate beyond 254 moves: the values file becomes two bytes per value, the
// narrow one kept, the header in slot 0, and later values land wide.
TEST(GlobalRegisterFiles, WideningTheValuesFileKeepsEveryValue) {
  TPrecalcFolder folder;
  TGlobalRegister q(PositionTypeCodeOf("Q"));
  const std::string path = q.GetFileName(0, true, false);
  ASSERT_TRUE(q.OpenDetailsFileForUpdate(path, Q_COUNT));
  for (uint64_t i = 1; i < Q_COUNT; i += 3) ASSERT_TRUE(SetBitData(q, i, uint16_t(i % 250 + 1)));
  // Buffered values are written before the file is rewritten.
  ASSERT_TRUE(WidenDetailsFile(q, path, 4));
  EXPECT_EQ(q.m_nValueWidth, 2);
  ASSERT_TRUE(SetBitData(q, 2, 300));
  ASSERT_TRUE(FlushDetailsFile(q));
  const std::vector<uint8_t> narrow = ReadFileBytes(path + ".BAK");
  const std::vector<uint8_t> wide = ReadFileBytes(path);
  ASSERT_EQ(narrow.size(), Q_COUNT);
  ASSERT_EQ(wide.size(), 2 * Q_COUNT);
  EXPECT_EQ(wide[0] | wide[1] << 8, 4);
  EXPECT_EQ(wide[4] | wide[5] << 8, 300);
  for (uint64_t i = 1; i < Q_COUNT; ++i) {
    if (i == 2) continue;
    const unsigned expected = i % 3 == 1 ? unsigned(i % 250 + 1) : 0;
    ASSERT_EQ(narrow[i], expected) << i;
    ASSERT_EQ(unsigned(wide[2 * i] | wide[2 * i + 1] << 8), expected) << i;
  }
  std::fclose(q.m_pDetailsFile);
  q.m_pDetailsFile = nullptr;
}

}  // namespace

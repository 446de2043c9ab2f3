/*
 * Checks the packed copies written beside a register's data file: their names, their byte layout,
 * what a failed write leaves behind, and the questions asked before packing. Sources are made in a
 * scratch folder, packed, then read back and unsealed or decoded for comparison. The questions go
 * to the current host, so the tests install one that records them or says yes. The final test
 * follows a register from its file on disk through packing to an array in memory.
 */
#include "registers/global/packed_copies.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/settings.h"
#include "codecs/file_seal.h"
#include "codecs/lz4_codec.h"
#include "global_register_support.h"
#include "platform/files.h"
#include "registers/global/indexes/position_types.h"

namespace {

// Files of this process may not grow past the limit while it stands: a
// write beyond fails as on a full disk, instead of raising SIGXFSZ.
class TFileSizeLimit {
 public:
  // Ignoring the signal comes first: by default a write past the limit ends the process. The limit
  // holds for the whole process, so other files written meanwhile are cut as well; keep the
  // object's scope small.
  explicit TFileSizeLimit(rlim_t bytes) {
    m_pfnSignal = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_Saved);
    // Only the soft limit is lowered. The hard one stays, because a process without privileges
    // could not raise it again.
    const rlimit limit{bytes, m_Saved.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is lifted before the old signal action returns, so the two are never in force
  // together.
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_Saved);
    ::signal(SIGXFSZ, m_pfnSignal);
  }

 private:
  rlimit m_Saved{};
  sighandler_t m_pfnSignal;
};

}  // namespace

// The ending is appended to the name. A final .lz4, in capitals too, is dropped for the LZW name,
// and kept for the LZ4 name.
TEST(PackedCopies, PackedNames) {
  std::string name;
  EXPECT_TRUE(GetPackedFileName("Q.precalc", name, true));
  EXPECT_EQ(name, "Q.precalc.packed.lzw");
  GetPackedFileName("Q.precalc.lz4", name, false);
  EXPECT_EQ(name, "Q.precalc.lz4.packed.lz4");
  GetPackedFileName("Q.precalc.LZ4", name, true);
  EXPECT_EQ(name, "Q.precalc.packed.lzw");
}

TEST(PackedCopies, RandomAccessFileOfBuckets) {
  TPrecalcFolder folder;
  // 16777216 bytes fill exactly one bucket of 0x1000000; one byte more opens a second bucket that
  // holds only the 9.
  for (const uint64_t size : {uint64_t(16777216), uint64_t(16777217)}) {
    const auto source = folder.Path() / "source";
    std::vector<uint8_t> bytes(size, 3);
    bytes[size - 1] = 9;
    WriteFileBytes(source, bytes);
    std::FILE* in = std::fopen(source.c_str(), "rb");
    const std::string packed = (folder.Path() / "out.packed.lz4").string();
    ASSERT_TRUE(WritePackedLZ4eFile(packed, in, size, 6));
    std::fclose(in);
    const std::vector<uint8_t> file = ReadFileBytes(packed);
    const uint64_t buckets = size > 16777216 ? 2 : 1;
    // The header has 32 bytes and is followed by an 8-byte offset for each bucket; the reads below
    // rely on both being there.
    ASSERT_GE(file.size(), 32 + 8 * buckets);
    EXPECT_EQ(ReadLE<uint64_t>(file.data() + 8), size);
    EXPECT_EQ(ReadLE<uint64_t>(file.data() + 16), 0x1000000u);
    EXPECT_EQ(ReadLE<uint16_t>(file.data() + 24), 6);
    EXPECT_EQ(std::string(file.begin() + 28, file.begin() + 32), "LZ4e");
    EXPECT_EQ(ReadLE<uint64_t>(file.data() + 32), 32 + 8 * buckets);  // the first stream right after the table
    // The first word counts the header and the packed streams, but neither the offset table nor
    // the seal.
    EXPECT_EQ(ReadLE<uint64_t>(file.data()), file.size() - FILE_SEAL_BYTES - 8 * buckets);
    EXPECT_EQ(CheckSealedBytes(file.data(), file.size()), TSealCheck::Sealed);
    EXPECT_TRUE(std::filesystem::exists(packed + ".log"));
  }
}

TEST(PackedCopies, AFailedWriteLeavesWhatTheNameHeld) {
  TPrecalcFolder folder;
  const std::vector<uint8_t> data(1000, 1);
  const auto ok = folder.Path() / "block.lz4";
  ASSERT_TRUE(WritePackedLZ4eBlock(data.data(), data.size(), ok.string()));
  uint8_t* decoded = nullptr;
  size_t length = 0;
  // The seal has to come off before the container is decoded. The decoded buffer belongs to the
  // caller, who frees it.
  const std::vector<uint8_t> file = Unsealed(ReadFileBytes(ok));
  ASSERT_TRUE(DecodeLZ4Container(file.data(), file.size(), decoded, length));
  EXPECT_EQ(length, data.size());
  std::free(decoded);
  // A full disk (a file-size limit stands in for it): the copy fails and
  // what the name held before stays whole, with nothing left beside it.
  std::mt19937 random(7);
  // Random bytes hardly compress, so the 20000 stay well above the limit of 4096. A block of equal
  // bytes would shrink below it and the write would succeed.
  std::vector<uint8_t> noise(20000);
  for (uint8_t& byte : noise) byte = uint8_t(random());
  {
    TFileSizeLimit limit(4096);
    EXPECT_FALSE(WritePackedLZ4eBlock(noise.data(), noise.size(), ok.string()));
  }
  EXPECT_EQ(Unsealed(ReadFileBytes(ok)), file);
  // The partial file must be gone as well, not only the old content kept.
  EXPECT_FALSE(std::filesystem::exists(PartialFilePath(ok)));
  // Something other than a regular file at the name is neither written into
  // nor replaced.
  const auto pipe = folder.Path() / "pipe.lz4";
  // Opening a pipe for writing waits until someone reads it, so a writer that did not look at the
  // kind of file first would hang here.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(WritePackedLZ4eBlock(data.data(), data.size(), pipe.string()));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
  // A missing folder is a plain failure; it is not created.
  const auto nowhere = folder.Path() / "missing" / "block.lz4";
  EXPECT_FALSE(WritePackedLZ4eBlock(data.data(), data.size(), nowhere.string()));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST(PackedCopies, OffersAskOnlyWhenTheSettingAllows) {
  TPrecalcFolder folder;
  TRecordingHost host;
  folder.Write("QRB", "", {0});
  TGlobalRegister qrb(PositionTypeCodeOf("QRB"));
  const std::string path = qrb.GetFileName(0, false, false);
  qrb.m_pDataFile = std::fopen(path.c_str(), "rb");
  // The folder's set-up has put the settings at their defaults, with asking at 0, so no question
  // comes up.
  qrb.OfferPackedVersion(path, 3);
  EXPECT_TRUE(host.m_Messages.empty());

  g_nUseDataPackedForRandomAccess = 3;
  g_nAskForGlobalRegisterRecompression = 3;
  // A No leads on to the next format, so the three questions come in a fixed order: simple, LZW,
  // LZ4e.
  qrb.OfferPackedVersion(path, 3);
  ASSERT_EQ(host.m_Messages.size(), 3u);  // each answered No
  EXPECT_NE(host.m_Messages[0].second.find("(simple for random access)"), std::string::npos);
  EXPECT_NE(host.m_Messages[1].second.find("(LZW for random access)"), std::string::npos);
  EXPECT_NE(host.m_Messages[2].second.find("(LZ4e for random access)"), std::string::npos);
  host.m_Messages.clear();
  // The settings still allow asking; the 0 passed here alone keeps it quiet.
  qrb.OfferPackedVersion(path, 0);
  EXPECT_TRUE(host.m_Messages.empty());
}

namespace {

// Answers every question Yes.
class TYesHost : public TEngineHost {
 public:
  // The host is current from construction to destruction and then hands back to the one before, so
  // nested hosts must end in reverse order.
  TYesHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TYesHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string&, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer) override {
    m_Texts.push_back(text);
    // A box with only an Ok button cannot be answered Yes.
    return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::Yes;
  }
  std::vector<std::string> m_Texts;

 private:
  TEngineHost* m_pPrevious;
};

}  // namespace

TEST(PackedCopies, SimplePackerTurnsADiskRegisterIntoAnArray) {
  TPrecalcFolder folder;
  std::vector<uint8_t> values = ValueFile(40960, 0, 0);
  // The indexes 1, 4, 7 and so on hold 4, which reads as 2 * 4 - 1 = 7 plies.
  for (size_t i = 1; i < values.size(); i += 3) values[i] = 4;
  const std::string path = folder.Write("Q", "", values).string();
  TGlobalRegister q(PositionTypeCodeOf("Q"));
  ASSERT_TRUE(q.LoadSubregister(false, false));
  // The folder's settings force disk access, so loading leaves the file open instead of reading it
  // into memory; the packer starts from that state.
  ASSERT_TRUE(q.HasOpenDataFile());
  {
    TYesHost host;
    ASSERT_TRUE(q.WriteSimplePackedFile(path));
    ASSERT_EQ(host.m_Texts.size(), 1u);
    // rfind from position 0 matches only at the start of the text.
    EXPECT_EQ(host.m_Texts[0].rfind("Possible mem.save ratio = ", 0), 0u);
  }
  // After the Yes the same register answers from memory, with no new load.
  EXPECT_TRUE(q.IsPlainArray());
  EXPECT_EQ(q.ReadValueOfIndex(4), 7);
  // The written copy is the LZ4e-packed run-length image of the values.
  const std::vector<uint8_t> file = Unsealed(ReadFileBytes(path + ".packed.lz4"));
  uint8_t* decoded = nullptr;
  size_t length = 0;
  ASSERT_TRUE(DecodeLZ4Container(file.data(), file.size(), decoded, length));
  std::string image;
  // The image is built afresh from the source values, so the file is compared with them and not
  // with what the register now holds.
  ASSERT_TRUE(BuildRunLengthImage(values.data(), values.size(), image));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(decoded), length), image);
  std::free(decoded);
}

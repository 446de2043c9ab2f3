// The answer cache: lookups that ignore the move number, and the reading of
// ".lichess" records, good, repeated and broken.
#include "online/lichess_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "engine/solving_support.h"
#include "support/hostile_files.h"

namespace {

constexpr const char* KEY = "7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";

// Records the messages that need no answer.
class TInformHost : public TEngineHost {
 public:
  TInformHost() : m_pPrevious(SetCurrentHost(this)) {}
  ~TInformHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string&, const std::string&, TMessageButtons,
                            TMessageAnswer defaultAnswer) override {
    return defaultAnswer;
  }
  void Inform(const std::string& caption, const std::string& text) override {
    m_Messages.push_back(caption + ": " + text);
  }
  std::vector<std::string> m_Messages;

 private:
  TEngineHost* m_pPrevious;
};

TLichessAnswer MateInOne(int16_t dtm = 1) {
  TLichessAnswer answer;
  answer.m_nResult = LICHESS_WIN;
  answer.m_shDtm = dtm;
  answer.m_nDtz = 1;
  answer.m_shMoveCount = 1;
  answer.m_Moves = {TLichessMoveEntry{1, 57, 0, 0, LICHESS_LOSS, 0, 0}};
  return answer;
}

bool ReadRecords(const std::string& bytes, bool bWarnDuplicates = false) {
  std::istringstream in(bytes);
  return ReadLichessCacheRecords(in, "test.lichess", bWarnDuplicates);
}

bool IsCached(const std::string& key) {
  TLichessCache cache;
  cache.emplace(KEY, TLichessAnswer{});
  return FindInLichessCacheByKey(key, cache) != cache.end();
}

class LichessCache : public ::testing::Test {
 protected:
  void SetUp() override { ClearLichessCache(); }
  void TearDown() override { ClearLichessCache(); }
  TInformHost m_Host;
};

TEST_F(LichessCache, LookupIgnoresOnlyTheMoveNumber) {
  EXPECT_TRUE(IsCached(KEY));
  EXPECT_TRUE(IsCached("7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_1"));
  EXPECT_FALSE(IsCached("7k/8/6K1/8/8/8/8/1Q6_b_-_-_0_64"));
  EXPECT_FALSE(IsCached("7k/8/6K1/8/8/8/8/1Q6_w_K_-_0_64"));
  EXPECT_FALSE(IsCached("7k/8/6K1/8/8/8/8/1Q6_w_-_e3_0_64"));
  EXPECT_FALSE(IsCached("7k/8/6K1/8/8/8/8/1Q6"));

  // A position finds the answer stored under the move number of another run.
  ASSERT_TRUE(ReadRecords(EncodeLichessRecord("7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_12", MateInOne())));
  auto problem = MakeFenProblem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
  EXPECT_TRUE(FindInLichessCache(*problem->m_pStartChessboard).has_value());
}

TEST_F(LichessCache, RepeatedKeysKeepTheLaterRecordAndAreReportedWhenAsked) {
  const std::string same = EncodeLichessRecord(KEY, MateInOne());
  ASSERT_TRUE(ReadRecords(same + same, true));
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_EQ(m_Host.m_Messages[0],
            std::string("Warning: Duplicate entry ") + KEY + "\nwhile reading file test.lichess\n\nBoth entries are the same");

  ASSERT_TRUE(ReadRecords(EncodeLichessRecord(KEY, MateInOne(7)), true));
  EXPECT_TRUE(m_Host.m_Messages.back().ends_with("Entries differ"));
  ASSERT_TRUE(ReadRecords(same, false));
  EXPECT_EQ(m_Host.m_Messages.size(), 2u);
  auto problem = MakeFenProblem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
  EXPECT_EQ(FindInLichessCache(*problem->m_pStartChessboard)->m_shDtm, 1);
}

TEST_F(LichessCache, BrokenRecordsStopTheReadingAndKeepWhatCameBefore) {
  const std::string good = EncodeLichessRecord(KEY, MateInOne());
  const std::string other = EncodeLichessRecord("6k1/8/6K1/8/8/8/8/1Q6_w_-_-_0_64", MateInOne());
  std::string countByteDiffers = other;
  countByteDiffers[1] = 2;
  const std::string brokenTails[] = {
      EncodeLichessRecord("no_fen_at_all_0_1", MateInOne()),  // a key that names no position
      other.substr(0, other.size() - 1),                      // the last record cut short
      std::string(1, '\x20'),                                 // a lone length byte
      countByteDiffers,
  };
  for (const std::string& tail : brokenTails) {
    ClearLichessCache();
    m_Host.m_Messages.clear();
    EXPECT_FALSE(ReadRecords(good + tail));
    EXPECT_EQ(m_Host.m_Messages, std::vector<std::string>{"Error: Error reading file test.lichess"});
    auto problem = MakeFenProblem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
    EXPECT_TRUE(FindInLichessCache(*problem->m_pStartChessboard).has_value());
  }
}

TEST_F(LichessCache, FilesThatAreEmptyLoadAndMissingOnesQuietlyDoNot) {
  TTempWorkingDirectory directory;
  auto problem = MakeFenProblem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
  const TChessboard& root = *problem->m_pStartChessboard;
  EXPECT_FALSE(LoadLichessCacheFile(false, root, false));
  const std::filesystem::path path = GetLichessCacheFilePath(TChessboardId(root.m_Board));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).close();
  EXPECT_TRUE(LoadLichessCacheFile(false, root, false));
  EXPECT_FALSE(FindInLichessCache(root).has_value());
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

// What a user may leave at a cache file's name is refused at once and said
// why; a link planted there is neither read nor written through.
TEST_F(LichessCache, FilesRefusedAtTheirNameAreNeitherReadNorWrittenThrough) {
  THangGuard guard(60);
  TTempWorkingDirectory directory;
  auto problem = MakeFenProblem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
  const TChessboard& root = *problem->m_pStartChessboard;
  const TChessboardId id(root.m_Board);
  const std::filesystem::path path = GetLichessCacheFilePath(id);
  std::filesystem::create_directories(path.parent_path());
  const std::string record = EncodeLichessRecord(KEY, MateInOne());
  std::ofstream("elsewhere.lichess", std::ios::binary) << record;
  struct TCase {
    THostileFile m_Kind;
    const char* m_sReason;
  };
  const TCase cases[] = {
      {THostileFile::Pipe, "not a regular file"},
      {THostileFile::LinkToZero, "a symbolic link"},
      {THostileFile::Huge, "larger than 64 MB"},
      {THostileFile::Link, "a symbolic link"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(HostileFileName(c.m_Kind));
    PlantHostileFile(path, c.m_Kind, (uint64_t{64} << 20) + 1, "elsewhere.lichess");
    m_Host.m_Messages.clear();
    EXPECT_FALSE(LoadLichessCacheFile(false, root, false));
    EXPECT_EQ(m_Host.m_Messages,
              std::vector<std::string>{"Error: Error reading file " + path.string() + " (" + c.m_sReason + ")"});
    EXPECT_FALSE(FindInLichessCache(root).has_value());
  }
  EXPECT_FALSE(SaveLichessCacheFile(KEY, MateInOne(), id));
  std::ifstream elsewhere("elsewhere.lichess", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(elsewhere), {}), record);
}

}  // namespace

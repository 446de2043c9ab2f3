// The answer cache: lookups that ignore the move number, and the reading of
// ".lichess" records: good, repeated, damaged, unfit and unchecked ones.
#include "online/lichess_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "engine/solving_support.h"
#include "support/hostile_files.h"
#include "support/inform_host.h"
#include "support/tablebase_answers.h"

namespace {

constexpr const char* FEN = "7k/8/6K1/8/8/8/8/1Q6 w - - 0 1";
constexpr const char* KEY = "7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";
constexpr const char* OTHER_KEY = "6k1/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";
// The frame around a record: mark, format and length before it, its
// checksum after it.
constexpr size_t FRAME_HEAD_BYTES = 4;
constexpr size_t CHECK_BYTES = 4;

// White mates at once with Qb8 or Qh7 (or, in the other position, Qb8 or
// Qg7): the answer fits the position of the key.
TLichessAnswer MateInOne(uint8_t dtz = 1, const char* key = KEY) {
  TLichessAnswer answer = ReadLichessAnswer(FittingAnswerText(key));
  answer.m_nDtz = dtz;
  return answer;
}
TLichessAnswer OtherMateInOne() { return MateInOne(1, OTHER_KEY); }

// The record of the earlier format: no frame, no check.
std::string BareRecord(const std::string& key, const TLichessAnswer& answer) {
  const std::string record = EncodeLichessRecord(key, answer);
  return record.substr(FRAME_HEAD_BYTES, record.size() - FRAME_HEAD_BYTES - CHECK_BYTES);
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

bool IsRootCached() {
  auto problem = MakeFenProblem(FEN, 1);
  return FindInLichessCache(*problem->m_pStartChessboard).has_value();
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
  EXPECT_TRUE(IsRootCached());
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
  auto problem = MakeFenProblem(FEN, 1);
  EXPECT_EQ(FindInLichessCache(*problem->m_pStartChessboard)->m_nDtz, 1);
}

TEST_F(LichessCache, BrokenOrDamagedRecordsStopTheReadingAndKeepWhatCameBefore) {
  const std::string good = EncodeLichessRecord(KEY, MateInOne());
  const std::string other = EncodeLichessRecord(OTHER_KEY, OtherMateInOne());
  std::string damaged = other;
  damaged[FRAME_HEAD_BYTES + 10] ^= 0x01;  // a letter of the key: the checksum no longer fits
  std::string longer = other;
  longer[2] = char(longer[2] + 8);  // the frame claims a move more than its record holds
  std::string unknownFormat = other;
  unknownFormat[1] = 2;
  std::string countByteDiffers = BareRecord(OTHER_KEY, OtherMateInOne());
  countByteDiffers[1] = char(countByteDiffers[1] + 1);
  const std::string brokenTails[] = {
      other.substr(0, other.size() - 1),   // the last record cut short
      std::string(1, '\x20'),              // a lone length byte
      std::string(1, '\0'),                // a lone mark
      damaged, longer, unknownFormat, countByteDiffers,
  };
  for (const std::string& tail : brokenTails) {
    SCOPED_TRACE(testing::PrintToString(tail.substr(0, 4)));
    ClearLichessCache();
    m_Host.m_Messages.clear();
    EXPECT_FALSE(ReadRecords(good + tail));
    EXPECT_EQ(m_Host.m_Messages, std::vector<std::string>{"Error: Error reading file test.lichess"});
    EXPECT_TRUE(IsRootCached());
  }
}

// A checked record whose answer does not fit its position is left out with
// a message; the records after it are read.
TEST_F(LichessCache, RecordsThatDoNotFitTheirPositionAreLeftOut) {
  TLichessAnswer oneMove;  // a win through one listed move, the only one
  oneMove.m_nResult = LICHESS_WIN;
  oneMove.m_shDtm = 9;
  oneMove.m_nDtz = 1;
  oneMove.m_shMoveCount = 1;
  oneMove.m_Moves = {TLichessMoveEntry{1, 57, 0, 0, LICHESS_LOSS, -5, 1}};
  const std::string good = EncodeLichessRecord(OTHER_KEY, OtherMateInOne());
  ASSERT_TRUE(ReadRecords(EncodeLichessRecord(KEY, oneMove) + EncodeLichessRecord("no_position_0_64", MateInOne()) + good));
  EXPECT_EQ(m_Host.m_Messages,
            (std::vector<std::string>{
                std::string("Warning: Entry ") + KEY +
                    " (its moves are not the position's legal moves) of file test.lichess is not used",
                "Warning: Entry no_position_0_64 (its key names no position) of file test.lichess is not used"}));
  EXPECT_FALSE(IsRootCached());
  auto position = MakeFenProblem("6k1/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
  EXPECT_TRUE(FindInLichessCache(*position->m_pStartChessboard).has_value());
}

// Records of the earlier format carry no check: read past, never used, and
// reported once per file unless a checked record of the key follows.
TEST_F(LichessCache, RecordsWithoutACheckAreNeverUsed) {
  const std::string bare = BareRecord(KEY, MateInOne()) + BareRecord(OTHER_KEY, OtherMateInOne());
  ASSERT_TRUE(ReadRecords(bare));
  EXPECT_FALSE(IsRootCached());
  EXPECT_EQ(m_Host.m_Messages,
            std::vector<std::string>{"Warning: 2 entries of file test.lichess carry no check and are not used: "
                                     "their positions are asked again"});

  m_Host.m_Messages.clear();
  ASSERT_TRUE(ReadRecords(BareRecord(KEY, MateInOne()) + EncodeLichessRecord(KEY, MateInOne())));
  EXPECT_TRUE(IsRootCached());
  EXPECT_TRUE(m_Host.m_Messages.empty());
}

TEST_F(LichessCache, FilesThatAreEmptyLoadAndMissingOnesQuietlyDoNot) {
  TTempWorkingDirectory directory;
  auto problem = MakeFenProblem(FEN, 1);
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

// Without its folder an answer cannot be filed: said once, with a caption,
// however many answers follow.
TEST_F(LichessCache, AFolderThatCannotBeMadeIsReportedOnce) {
  TTempWorkingDirectory directory;
  auto problem = MakeFenProblem(FEN, 1);
  const TChessboardId naming(problem->m_pStartChessboard->m_Board);
  const std::filesystem::path path = GetLichessCacheFilePath(naming);
  std::ofstream(path.parent_path()).close();  // a file where the folder should be
  EXPECT_FALSE(SaveLichessCacheFile(KEY, MateInOne(), naming));
  EXPECT_FALSE(SaveLichessCacheFile(KEY, MateInOne(), naming));
  ASSERT_EQ(m_Host.m_Messages.size(), 1u);
  EXPECT_TRUE(m_Host.m_Messages[0].starts_with("Error: Error writing to file " + path.string() +
                                               "\n\nCurrent directory = "))
      << m_Host.m_Messages[0];
}

}  // namespace

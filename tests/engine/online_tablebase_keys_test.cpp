// No online tablebase answer changes a key: queen and king against king,
// mate in 9 with every solution (keys Qb1-e1, Ka1-b2, Qb1-f5 and Qb1-g6),
// solved against a server that lies, answers garbage or never answers, and
// from cache files that lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/text/chessboard_id.h"
#include "online/canned_http_server_support.h"
#include "online/lichess_cache.h"
#include "online/tablebase_budget.h"
#include "solving_support.h"
#include "support/legal_moves.h"
#include "support/tablebase_answers.h"

namespace {

constexpr const char* QUEEN_ENDING = "8/8/8/3k4/8/8/8/KQ6 w - - 0 1";
constexpr const char* QUEEN_ENDING_KEY = "8/8/8/3k4/8/8/8/KQ6_w_-_-_0_64";
constexpr int MOVES = 9;

std::vector<std::string> SortedTexts(const std::vector<TMove>& moves) {
  std::vector<std::string> texts;
  for (const TMove& move : moves) texts.push_back(UciText(move));
  std::sort(texts.begin(), texts.end());
  return texts;
}

const std::vector<std::string> KEYS = {"a1b2", "b1e1", "b1f5", "b1g6"};

// The lie a consistent server tells of any position: Qb1-b8 where it can be
// played, else the first legal move, wins in three plies; everything else
// draws. It fits every position, so it passes every check of the client.
std::string LieAbout(const std::string& requestLine) {
  std::string fen = RequestedFen(requestLine);
  std::replace(fen.begin(), fen.end(), '_', ' ');
  TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, 4);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const int count = LegalMoves(*position, position->m_nMoves & 1, moves);
  std::string winning = count ? UciText(moves[0]) : "";
  for (int i = 0; i < count; ++i)
    if (UciText(moves[i]) == "b1b8") winning = "b1b8";
  return FittingAnswerText(fen, winning, 3);
}

class OnlineTablebaseKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nLevels = g_shLichessLevels.load();
    AllowPlainHttpForTests(true);
    ClearLichessCache();
  }
  void TearDown() override {
    ClearLichessCache();
    LichessConnection().SetTimeouts(THttpTimeouts{});
    AllowPlainHttpForTests(false);
    SetTablebaseUrl(DEFAULT_TABLEBASE_URL);
    g_shLichessLevels = m_nLevels;
  }

  // The keys a run finds with the tablebase asked within `levels` moves of
  // the root.
  std::vector<std::string> SolveWithLevels(int16_t levels) {
    g_shLichessLevels = levels;
    auto problem = MakeFenProblem(QUEEN_ENDING, MOVES, SOLVE_ALL_SOLUTIONS);
    problem->m_nOptions |= ProblemOption::AllSolutions;
    return SortedTexts(problem->SolveProblem(TSolveRequest{}));
  }

  static std::filesystem::path CacheFile() {
    auto problem = MakeFenProblem(QUEEN_ENDING, MOVES);
    return GetLichessCacheFilePath(TChessboardId(problem->m_pStartChessboard->m_Board));
  }

  static void WriteCacheFile(const std::string& bytes) {
    const std::filesystem::path path = CacheFile();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  TTempWorkingDirectory m_Directory;
  TRecordingHost m_Host{TMessageAnswer::Ok};
  int16_t m_nLevels = 0;
};

TEST_F(OnlineTablebaseKeys, AServerThatLiesChangesNoKey) {
  TCannedHttpServer server(LieAbout);
  SetTablebaseUrl(server.Url());
  for (const int16_t levels : {1, 2}) {
    SCOPED_TRACE(levels);
    ClearLichessCache();
    EXPECT_EQ(SolveWithLevels(levels), KEYS);
  }
  EXPECT_FALSE(server.RequestLines().empty());
}

// A planted record of the earlier format (the win through Qb1-b8 alone) and
// a checked record of the consistent lie: neither changes a key.
TEST_F(OnlineTablebaseKeys, CachedLiesChangeNoKey) {
  SetTablebaseUrl("");
  const std::string planted = std::string("\x1e\x01", 2) + QUEEN_ENDING_KEY +
                              std::string("\x01\x09\x00\x01\x01\x00", 6) +
                              std::string("\x01\x39\x00\x00\xff\xfb\xff\x01", 8);
  ASSERT_EQ(planted.size(), 46u);
  WriteCacheFile(planted);
  EXPECT_EQ(SolveWithLevels(1), KEYS);

  ClearLichessCache();
  WriteCacheFile(EncodeLichessRecord(QUEEN_ENDING_KEY, ReadLichessAnswer(FittingAnswerText(QUEEN_ENDING, "b1b8", 3))));
  EXPECT_EQ(SolveWithLevels(1), KEYS);
}

// Garbage is no answer; a server that never answers costs a run three
// time-outs, after which it is asked nothing more (a run with the early
// passes, which ask about enough positions to spend them).
TEST_F(OnlineTablebaseKeys, GarbageAndSilenceChangeNoKey) {
  const uint8_t earlyPasses = g_bEarlyPassesForEveryKey.exchange(1);
  {
    TCannedHttpServer garbage(200, R"({"category":"win","dtm":9,"moves":[{"uci":"b1)");
    SetTablebaseUrl(garbage.Url());
    EXPECT_EQ(SolveWithLevels(2), KEYS);
  }
  TCannedHttpServer silent(200, "{}");
  silent.HoldAnswers();
  SetTablebaseUrl(silent.Url());
  LichessConnection().SetTimeouts(THttpTimeouts{.m_nConnectMs = 200, .m_nTotalMs = 200});
  ClearLichessCache();
  EXPECT_EQ(SolveWithLevels(2), KEYS);
  EXPECT_EQ(silent.RequestLines().size(), size_t{GetTablebaseBudgetLimits().m_nTimeOuts});
  const std::vector<std::string> messages = m_Host.Informed();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& text) { return text.find("did not answer in time") != std::string::npos; }),
            1);
  silent.ReleaseAnswers();
  g_bEarlyPassesForEveryKey = earlyPasses;
}

}  // namespace

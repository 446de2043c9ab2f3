// The online tablebase client against a canned server on 127.0.0.1: what a
// query sends, what it caches and files, and which answers it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/settings.h"
#include "board/chessboard_id.h"
#include "engine/solving_support.h"
#include "online/canned_http_server_support.h"
#include "online/lichess_cache.h"
#include "online/tablebase_query.h"
#include "platform/clock.h"

namespace {

constexpr const char* MATE_IN_ONE_FEN = "7k/8/6K1/8/8/8/8/1Q6 w - - 0 1";
constexpr const char* MATE_IN_ONE_KEY = "7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";
const std::string MATE_IN_ONE_ANSWER =
    R"({"category":"win","dtz":1,"dtm":1,"moves":[{"uci":"b1b8","category":"loss","dtz":0,"dtm":0}]})";

std::string AnswerWithMoves(int count, const std::string& uci) {
  std::string moves;
  for (int i = 0; i < count; ++i)
    moves += (i ? "," : "") + std::string(R"({"uci":")") + uci + R"(","category":"loss","dtz":0,"dtm":0})";
  return R"({"category":"win","dtz":1,"dtm":1,"moves":[)" + moves + "]}";
}

// Queries on, plain http to the test's own server, an empty cache and a
// working folder of the test's own; everything put back afterwards.
class TablebaseClient : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nLevels = g_shLichessLevels.exchange(1);
    AllowPlainHttpForTests(true);
    ClearLichessCache();
  }
  void TearDown() override {
    ClearLichessCache();
    LichessConnection().SetTimeouts(THttpTimeouts{});
    AllowPlainHttpForTests(false);
    SetTablebaseUrl(DEFAULT_TABLEBASE_URL);
    g_shLichessLevels = m_nLevels;
    g_bSecondInstance = false;
  }

  static std::filesystem::path CacheFileOf(const TChessboard& root) {
    return GetLichessCacheFilePath(TChessboardId(root.m_Board));
  }

  TTempWorkingDirectory m_Directory;
  int16_t m_nLevels = 0;
};

TEST_F(TablebaseClient, AnswerIsCachedFiledAndReadBack) {
  TCannedHttpServer server(200, MATE_IN_ONE_ANSWER);
  SetTablebaseUrl(server.Url());
  auto problem = MakeFenProblem(MATE_IN_ONE_FEN, 1);
  const TChessboard& root = *problem->m_pStartChessboard;

  EXPECT_EQ(root.QueryLichessForPosition(), TABLEBASE_QUERY_ASKED);
  ASSERT_EQ(server.RequestLines().size(), 1u);
  EXPECT_EQ(server.RequestLines()[0], std::string("GET /standard?fen=") + MATE_IN_ONE_KEY + " HTTP/1.1");
  EXPECT_EQ(g_nLichessQueriesInFlight.load(), 0u);

  const auto check = [&root] {
    const std::optional<TLichessAnswer> answer = FindInLichessCache(root);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->m_nResult, LICHESS_WIN);
    EXPECT_EQ(answer->m_shDtm, 1);
    ASSERT_EQ(answer->m_shMoveCount, 1);
    EXPECT_EQ(answer->m_Moves[0].m_From, 1);
    EXPECT_EQ(answer->m_Moves[0].m_To, 57);
  };
  check();
  EXPECT_EQ(std::filesystem::file_size(CacheFileOf(root)), std::string(MATE_IN_ONE_KEY).size() + 16);

  ClearLichessCache();
  EXPECT_FALSE(FindInLichessCache(root).has_value());
  EXPECT_TRUE(LoadLichessCacheFile(false, root, false));
  check();

  // Known now: a second query asks nobody.
  EXPECT_EQ(root.QueryLichessForPosition(), TABLEBASE_QUERY_ASKED);
  EXPECT_EQ(server.RequestLines().size(), 1u);
}

TEST_F(TablebaseClient, PlainHttpIsRefusedOutsideTheClientsTests) {
  TCannedHttpServer server(200, MATE_IN_ONE_ANSWER);
  SetTablebaseUrl(server.Url());
  AllowPlainHttpForTests(false);
  auto problem = MakeFenProblem(MATE_IN_ONE_FEN, 1);
  problem->m_pStartChessboard->QueryLichessForPosition();
  EXPECT_TRUE(server.RequestLines().empty());
  EXPECT_EQ(FindInLichessCache(*problem->m_pStartChessboard)->m_shMoveCount, LICHESS_MOVES_UNUSABLE);
}

struct TRefusalCase {
  const char* m_Name;
  int m_nStatus;
  std::string m_sBody;
  bool m_bStall = false;
  bool m_bSecondInstance = false;
  bool m_bStored = false;  // else the placeholder stays
  bool m_bFiled = false;
};

TEST_F(TablebaseClient, OnlyPlausibleAnswersAreKeptAndOnlyTheFirstInstanceFilesThem) {
  const TRefusalCase cases[] = {
      {.m_Name = "a move from e2 to e2", .m_nStatus = 200, .m_sBody = AnswerWithMoves(1, "e2e2")},
      {.m_Name = "256 moves", .m_nStatus = 200, .m_sBody = AnswerWithMoves(256, "b1b8")},
      {.m_Name = "status 500", .m_nStatus = 500, .m_sBody = MATE_IN_ONE_ANSWER},
      {.m_Name = "a stalled server", .m_nStatus = 200, .m_sBody = MATE_IN_ONE_ANSWER, .m_bStall = true},
      {.m_Name = "unknown without dtm", .m_nStatus = 200, .m_sBody = R"({"wdl":null,"dtm":null,"moves":[]})"},
      {.m_Name = "unknown with a dtm",
       .m_nStatus = 200,
       .m_sBody = R"({"wdl":null,"dtm":3,"moves":[]})",
       .m_bStored = true,
       .m_bFiled = true},
      {.m_Name = "a second instance",
       .m_nStatus = 200,
       .m_sBody = MATE_IN_ONE_ANSWER,
       .m_bSecondInstance = true,
       .m_bStored = true},
  };
  for (const TRefusalCase& test : cases) {
    SCOPED_TRACE(test.m_Name);
    ClearLichessCache();
    TCannedHttpServer server(test.m_nStatus, test.m_sBody);
    // Only the stalled server meets a short time-out: a loaded machine
    // must not fail the other queries.
    const uint32_t totalMs = test.m_bStall ? 500 : THttpTimeouts{}.m_nTotalMs;
    LichessConnection().SetTimeouts(THttpTimeouts{.m_nTotalMs = totalMs});
    if (test.m_bStall) server.HoldAnswers();
    SetTablebaseUrl(server.Url());
    g_bSecondInstance = test.m_bSecondInstance;
    auto problem = MakeFenProblem(MATE_IN_ONE_FEN, 1);
    const TChessboard& root = *problem->m_pStartChessboard;
    std::filesystem::remove_all("SavedTmpSyzygyData");

    const auto start = std::chrono::steady_clock::now();
    root.QueryLichessForPosition();
    // The stalled server: given up at the time-out of 0.5 s, with room for
    // a loaded machine.
    if (test.m_bStall) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    server.ReleaseAnswers();

    const std::optional<TLichessAnswer> answer = FindInLichessCache(root);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->m_shMoveCount >= 0, test.m_bStored);
    EXPECT_EQ(std::filesystem::exists(CacheFileOf(root)), test.m_bFiled);
    EXPECT_EQ(g_nLichessQueriesInFlight.load(), 0u);
  }
}

TEST_F(TablebaseClient, GateAsksOnlyWhenAllowedAndGivesUpBehindAStalledQuery) {
  TCannedHttpServer server(200, MATE_IN_ONE_ANSWER);
  SetTablebaseUrl(server.Url());
  auto problem = MakeFenProblem(MATE_IN_ONE_FEN, 1);
  const TChessboard& root = *problem->m_pStartChessboard;

  // Off, and the problem does not ask either: nothing happens.
  g_shLichessLevels = -1;
  EXPECT_EQ(root.QueryLichessForPosition(), TABLEBASE_QUERY_OFF);
  EXPECT_EQ(g_nLichessQueriesInFlight.load(), 0u);
  // The problem asks: the gate lets it through, the query itself refuses.
  problem->m_shLichessLevels = 2;
  EXPECT_EQ(root.QueryLichessForPosition(), TABLEBASE_QUERY_ASKED);
  EXPECT_EQ(g_nLichessQueriesInFlight.load(), 0u);
  EXPECT_TRUE(server.RequestLines().empty());
  EXPECT_FALSE(FindInLichessCache(root).has_value());
  g_shLichessLevels = 1;

  // Seven men are asked, eight are not.
  auto seven = MakeFenProblem("7k/8/6K1/8/8/8/PPP5/1QR5 w - - 0 1", 3);
  auto eight = MakeFenProblem("7k/8/6K1/8/8/8/PPPP4/1QR5 w - - 0 1", 3);
  eight->m_pStartChessboard->QueryLichessForPosition();
  EXPECT_TRUE(server.RequestLines().empty());
  seven->m_pStartChessboard->QueryLichessForPosition();
  EXPECT_EQ(server.RequestLines().size(), 1u);

  // A root query held by the server: another caller waits 1.5 s on its clock
  // and gives up, leaving the count to the query in flight.
  server.HoldAnswers();
  EXPECT_EQ(root.StartOnlineTablebaseQueryThread(nullptr, SystemClock()), TABLEBASE_QUERY_STARTED);
  EXPECT_EQ(g_nLichessQueriesInFlight.load(), 1u);
  TManualClock clock;
  EXPECT_EQ(root.QueryLichessForPosition(clock), TABLEBASE_QUERY_REFUSED);
  EXPECT_EQ(clock.NowMs(), 1500u);
  EXPECT_EQ(g_nLichessQueriesInFlight.load(), 1u);
  server.ReleaseAnswers();
  while (g_nLichessQueriesInFlight.load() != 0) std::this_thread::yield();
}

}  // namespace

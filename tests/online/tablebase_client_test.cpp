// The online tablebase client against a canned server on 127.0.0.1: what a
// query sends, what it caches and files, which answers it refuses, and how
// a run's queries are bounded in time and ended with the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "board/text/chessboard_id.h"
#include "engine/solving_support.h"
#include "online/canned_http_server_support.h"
#include "online/lichess_cache.h"
#include "online/tablebase_budget.h"
#include "online/tablebase_query.h"
#include "platform/clock.h"
#include "support/tablebase_answers.h"

namespace {

constexpr const char* MATE_IN_ONE_FEN = "7k/8/6K1/8/8/8/8/1Q6 w - - 0 1";
constexpr const char* MATE_IN_ONE_KEY = "7k/8/6K1/8/8/8/8/1Q6_w_-_-_0_64";
// White mates at once with Qb8 or Qh7.
const std::string MATE_IN_ONE_ANSWER = FittingAnswerText(MATE_IN_ONE_KEY);

// The answer's moves under another top level.
std::string WithTop(const std::string& top, const std::string& answer) {
  return top + answer.substr(answer.find("\"moves\":"));
}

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
    StartTablebaseQueryRun();
  }
  void TearDown() override {
    ClearLichessCache();
    SetTablebaseBudgetLimits(TTablebaseBudgetLimits{});
    StartTablebaseQueryRun();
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

  const TLichessAnswer sent = ReadLichessAnswer(MATE_IN_ONE_ANSWER);
  const auto check = [&root, &sent] {
    const std::optional<TLichessAnswer> answer = FindInLichessCache(root);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->m_nResult, LICHESS_WIN);
    EXPECT_EQ(answer->m_shDtm, 1);
    EXPECT_TRUE(AreSameLichessAnswers(*answer, sent));
  };
  check();
  EXPECT_EQ(std::filesystem::file_size(CacheFileOf(root)), EncodeLichessRecord(MATE_IN_ONE_KEY, sent).size());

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
       .m_sBody = WithTop(R"({"wdl":null,"dtm":3,)", MATE_IN_ONE_ANSWER),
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

// A wrong answer is reported once and neither kept nor filed: the position
// keeps its placeholder.
TEST_F(TablebaseClient, AnswersThatDoNotFitThePositionAreReportedAndDropped) {
  std::string falseMate = MATE_IN_ONE_ANSWER;
  const std::string draw = R"("category":"draw","dtz":1,"dtm":null)";
  falseMate.replace(falseMate.find(draw), draw.size(), R"("category":"loss","dtz":1,"dtm":0)");
  const std::pair<const char*, std::string> lies[] = {
      {"one move of many",
       R"({"category":"win","dtz":1,"dtm":9,"moves":[{"uci":"b1b8","category":"loss","dtz":-1,"dtm":-5}]})"},
      {"a mate that is none", falseMate},
      {"a win slower than its mate", WithTop(R"({"category":"win","dtz":1,"dtm":9,)", MATE_IN_ONE_ANSWER)},
  };
  for (const auto& [name, body] : lies) {
    SCOPED_TRACE(name);
    ClearLichessCache();
    TRecordingHost host(TMessageAnswer::Ok);
    TCannedHttpServer server(200, body);
    SetTablebaseUrl(server.Url());
    auto problem = MakeFenProblem(MATE_IN_ONE_FEN, 1);
    const TChessboard& root = *problem->m_pStartChessboard;

    root.QueryLichessForPosition();
    EXPECT_EQ(server.RequestLines().size(), 1u);
    EXPECT_EQ(FindInLichessCache(root)->m_shMoveCount, LICHESS_MOVES_UNUSABLE);
    EXPECT_FALSE(std::filesystem::exists(CacheFileOf(root)));
    const std::vector<std::string> messages = host.Informed();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with(std::string("Warning: The online tablebase's answer for ") + MATE_IN_ONE_KEY +
                                        " is not used: "))
        << messages[0];
  }
}

// Five positions asked of a server that never answers: the run gives up
// after three time-outs, says so once, and asks no more; the next run asks.
TEST_F(TablebaseClient, ARunStopsAskingAfterAFewTimeOuts) {
  TRecordingHost host(TMessageAnswer::Ok);
  TCannedHttpServer server(200, MATE_IN_ONE_ANSWER);
  server.HoldAnswers();
  SetTablebaseUrl(server.Url());
  LichessConnection().SetTimeouts(THttpTimeouts{.m_nConnectMs = 100, .m_nTotalMs = 100});
  SetTablebaseBudgetLimits({.m_nTotalMs = 60000, .m_nTimeOuts = 3});
  StartTablebaseQueryRun();
  std::vector<std::unique_ptr<TProblem>> problems;
  for (const char* fen : {"7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", "7k/8/6K1/8/8/8/8/2Q5 w - - 0 1",
                          "7k/8/6K1/8/8/8/8/3Q4 w - - 0 1", "7k/8/6K1/8/8/8/8/4Q3 w - - 0 1",
                          "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1"})
    problems.push_back(MakeFenProblem(fen, 1));
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_EQ(problems[i]->m_pStartChessboard->QueryLichessForPosition(),
              i < 3 ? TABLEBASE_QUERY_ASKED : TABLEBASE_QUERY_OFF);
  EXPECT_EQ(server.RequestLines().size(), 3u);
  EXPECT_EQ(host.Informed(), std::vector<std::string>{"Warning: The online tablebase did not answer in time 3 times: "
                                                      "this run asks it nothing more."});
  // A position never asked keeps no placeholder: a later run may ask it.
  EXPECT_FALSE(FindInLichessCache(*problems[4]->m_pStartChessboard).has_value());

  StartTablebaseQueryRun();
  problems[4]->m_pStartChessboard->QueryLichessForPosition();
  EXPECT_EQ(server.RequestLines().size(), 4u);
  server.ReleaseAnswers();
}

// The run's queries share one time: the first query may take all of it, and
// then nothing more is asked.
TEST_F(TablebaseClient, ARunsQueriesShareOneTotalTime) {
  TRecordingHost host(TMessageAnswer::Ok);
  TCannedHttpServer server(200, MATE_IN_ONE_ANSWER);
  server.HoldAnswers();
  SetTablebaseUrl(server.Url());
  SetTablebaseBudgetLimits({.m_nTotalMs = 300, .m_nTimeOuts = 100});
  StartTablebaseQueryRun();
  auto first = MakeFenProblem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
  auto second = MakeFenProblem("7k/8/6K1/8/8/8/8/2Q5 w - - 0 1", 1);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(first->m_pStartChessboard->QueryLichessForPosition(), TABLEBASE_QUERY_ASKED);
  // Cut at the budget's 0.3 s, far below the transfer's own 10 s.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(second->m_pStartChessboard->QueryLichessForPosition(), TABLEBASE_QUERY_OFF);
  EXPECT_EQ(server.RequestLines().size(), 1u);
  const std::vector<std::string> messages = host.Informed();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Warning: The online tablebase queries of this run took ")) << messages[0];
  server.ReleaseAnswers();
}

// A query cut at its limit has spent it, though libcurl may stop the
// transfer a fraction of a millisecond early (the clock then reads one
// millisecond less); a time-out well before the limit, a failure or an
// answer is charged what it took.
TEST_F(TablebaseClient, ATransferCutAtItsLimitSpendsIt) {
  TRecordingHost host(TMessageAnswer::Ok);
  SetTablebaseBudgetLimits({.m_nTotalMs = 300, .m_nTimeOuts = 100});
  const struct {
    uint64_t m_nElapsedMs;
    THttpOutcome m_Outcome;
    uint32_t m_nLeftMs;
  } cases[] = {
      {299, THttpOutcome::TimedOut, 0}, {300, THttpOutcome::TimedOut, 0}, {250, THttpOutcome::TimedOut, 50},
      {299, THttpOutcome::Failed, 1},   {299, THttpOutcome::Answered, 1},
  };
  for (const auto& c : cases) {
    StartTablebaseQueryRun();
    ChargeTablebaseQuery(c.m_nElapsedMs, c.m_Outcome, 300);
    EXPECT_EQ(TablebaseQueryTimeLeftMs(), c.m_nLeftMs) << c.m_nElapsedMs << " ms, outcome " << int(c.m_Outcome);
  }
  EXPECT_EQ(host.Informed().size(), 2u);  // each spent run says so once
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

// The program's end abandons a root query under way and joins its thread,
// promptly: no transfer outlives the program (under the address sanitizer a
// leak at the exit fails the exit code).
TEST_F(TablebaseClient, TheEndOfTheProgramAbandonsAQueryUnderWay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool bPrompt = false;
        {
          TCannedHttpServer server(200, MATE_IN_ONE_ANSWER);
          server.HoldAnswers();
          SetTablebaseUrl(server.Url());
          auto problem = MakeFenProblem(MATE_IN_ONE_FEN, 1);
          problem->m_pStartChessboard->StartOnlineTablebaseQueryThread(nullptr, SystemClock());
          while (server.RequestLines().empty()) std::this_thread::yield();
          const auto start = std::chrono::steady_clock::now();
          EndOnlineTablebaseQueries();
          bPrompt = std::chrono::steady_clock::now() - start < std::chrono::seconds(5) &&
                    g_nLichessQueriesInFlight.load() == 0;
        }
        std::exit(bPrompt ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

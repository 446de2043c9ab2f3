#include "engine/solving/online_root_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/settings.h"
#include "engine/solving_support.h"
#include "online/canned_http_server_support.h"
#include "online/http_connection.h"
#include "online/lichess_answer.h"
#include "online/lichess_cache.h"
#include "online/tablebase_budget.h"
#include "online/tablebase_query.h"
#include "platform/clock.h"
#include "support/hostile_files.h"

TEST(OnlineRootQueries, AnswerReleasesTheFirstProblemWithThatRoot) {
  auto first = MakeFenProblem("8/8/8/8/8/5k2/8/5K1Q w - - 0 1", 8);
  auto second = MakeFenProblem("8/8/8/8/8/5k2/8/5K1Q w - - 0 1", 8);
  auto other = MakeFenProblem("8/8/8/8/8/6k1/8/5K1Q w - - 0 1", 8);
  for (TProblem* problem : {other.get(), first.get(), second.get()}) {
    g_PendingOnlineRootQueries.m_Problems.push_back(problem);
    problem->m_shOnlineQueriesInFlight = 1;
  }
  RemovePendingPositionsByKeyPrefix("8/8/8/8/8/5k2/8/5K1Q_w_-_-_0_1");
  EXPECT_EQ(first->m_shOnlineQueriesInFlight.load(), 0);
  EXPECT_EQ(second->m_shOnlineQueriesInFlight.load(), 1);
  EXPECT_EQ(other->m_shOnlineQueriesInFlight.load(), 1);
  EXPECT_EQ(g_PendingOnlineRootQueries.m_Problems.size(), 2u);
  g_PendingOnlineRootQueries.m_Problems.clear();
}

TEST(OnlineRootQueries, QueriesOffLeaveNothingQueued) {
  auto problem = MakeFenProblem("8/8/8/8/8/5k2/8/5K1Q w - - 0 1", 8);
  const int16_t levels = g_shLichessLevels.exchange(-1);
  TManualClock clock;
  EXPECT_EQ(QueryOnlineTablebaseAtRoot(*problem, *problem->m_pStartChessboard, 15, false, clock), 0u);
  EXPECT_TRUE(g_PendingOnlineRootQueries.m_Problems.empty());
  EXPECT_EQ(problem->m_shOnlineQueriesInFlight.load(), 0);
  g_shLichessLevels = levels;
}

TEST(OnlineRootQueries, WaitEndsWhenTheCountIsReachedOrTimeIsUp) {
  auto problem = MakeFenProblem("8/8/8/8/8/5k2/8/5K1Q w - - 0 1", 8);
  TManualClock clock;
  problem->m_shOnlineQueriesInFlight = 1;
  EXPECT_FALSE(problem->WaitForOnlineQueries(20, 0, clock));  // nobody answers: after 20 ms
  EXPECT_EQ(clock.NowMs(), 20u);
  // At or below the count: at once.
  EXPECT_FALSE(problem->WaitForOnlineQueries(1500, 1, clock));
  problem->m_shOnlineQueriesInFlight = 0;
  EXPECT_TRUE(problem->WaitForOnlineQueries(1500, 0, clock));
  EXPECT_EQ(clock.NowMs(), 20u);
}

// The end of a run joins the root query's thread, whether the run was
// stopped or its search ended: the transfer a server still holds is
// abandoned first, so that the join waits for no server's time-out.
TEST(OnlineRootQueries, TheEndOfARunJoinsItsHeldQueryAtOnce) {
  THangGuard guard(60);  // the transfer's own time-out is far longer
  TTempWorkingDirectory directory;
  TCannedHttpServer silent(200, "{}");
  silent.HoldAnswers();
  AllowPlainHttpForTests(true);
  SetTablebaseUrl(silent.Url());
  LichessConnection().SetTimeouts({.m_nConnectMs = 5000, .m_nTotalMs = 600000});
  const int16_t levels = g_shLichessLevels.exchange(1);
  // A root of its own for each run: an abandoned query is not asked again.
  const struct {
    bool bStopped;
    const char* fen;
  } runs[] = {{true, "8/8/8/3k4/8/8/8/KQ6 w - - 0 1"}, {false, "8/8/8/4k3/8/8/8/KQ6 w - - 0 1"}};
  size_t requests = 0;
  for (const auto& [bStopped, fen] : runs) {
    SCOPED_TRACE(bStopped ? "stopped" : "search done");
    StartTablebaseQueryRun();
    auto problem = MakeFenProblem(fen, 8);
    TManualClock clock;
    std::vector<uint64_t> tickets;
    QueryOnlineTablebaseAtRoot(*problem, *problem->m_pStartChessboard, 15, false, clock, &tickets);
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(g_nLichessQueriesInFlight.load(), 1u);
    silent.WaitForRequests(++requests);  // the server holds the answer
    problem->m_bStopRequested = bStopped;
    JoinRootQueries(tickets);
    EXPECT_TRUE(tickets.empty());
    EXPECT_EQ(g_nLichessQueriesInFlight.load(), 0u);
  }
  EXPECT_EQ(silent.RequestLines().size(), 2u);
  silent.ReleaseAnswers();
  g_shLichessLevels = levels;
  LichessConnection().SetTimeouts({});
  SetTablebaseUrl(DEFAULT_TABLEBASE_URL);
  AllowPlainHttpForTests(false);
}

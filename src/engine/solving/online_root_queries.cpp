#include "engine/solving/online_root_queries.h"

#include <algorithm>

#include "app/settings.h"
#include "board/record/material_counts.h"
#include "online/lichess_cache.h"
#include "online/tablebase_query.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "problems/problem.h"

TPendingOnlineRootQueries g_PendingOnlineRootQueries;

namespace {

constexpr int MAX_MEN_FOR_ONLINE_QUERY = 7;
constexpr uint16_t MIN_PLIES_FOR_ONLINE_QUERY = 15;
constexpr uint32_t ONLINE_ROOT_WAIT_MS = 1500;
constexpr int BUSY_CHECKS_BEFORE_SLEEP = 64000;

// Whatever the query did, no answer will come later.
void OnRootQueryAnswered(const std::string& key, uint8_t /*code*/) { RemovePendingPositionsByKeyPrefix(key); }

// The problem leaves the queue when no answer will come for it.
void WithdrawPendingQuery(TProblem& problem) {
  std::lock_guard lock(g_PendingOnlineRootQueries.m_Mutex);
  auto& problems = g_PendingOnlineRootQueries.m_Problems;
  const auto entry = std::find(problems.begin(), problems.end(), &problem);
  if (entry == problems.end()) return;
  problems.erase(entry);
  problem.m_shOnlineQueriesInFlight.fetch_sub(1);
}

}  // namespace

void RemovePendingPositionsByKeyPrefix(std::string_view key) {
  const std::string_view placement = key.substr(0, key.find('_'));
  std::lock_guard lock(g_PendingOnlineRootQueries.m_Mutex);
  auto& problems = g_PendingOnlineRootQueries.m_Problems;
  for (auto entry = problems.begin(); entry != problems.end(); ++entry) {
    TProblem& problem = **entry;
    if (!problem.m_pStartChessboard->GetFEN(false).starts_with(placement)) continue;
    problem.m_shOnlineQueriesInFlight.fetch_sub(1);
    problems.erase(entry);
    return;
  }
}

bool TProblem::WaitForOnlineQueries(uint32_t timeoutMs, int16_t count, const TClock& clock) {
  const uint64_t start = clock.NowMs();
  for (int checks = 0; m_shOnlineQueriesInFlight.load() > count; ++checks) {
    if (clock.NowMs() - start >= timeoutMs || m_bStopRequested.load()) break;
    if (checks < BUSY_CHECKS_BEFORE_SLEEP)
      YieldThread();
    else
      clock.Sleep(1);
  }
  return m_shOnlineQueriesInFlight.load() == 0;
}

void JoinRootQueries(std::vector<uint64_t>& tickets) {
  for (const uint64_t ticket : tickets) JoinOnlineTablebaseQueryThread(ticket, true);
  tickets.clear();
}

uint64_t QueryOnlineTablebaseAtRoot(TProblem& problem, TChessboard& root, uint16_t plies, bool bWithWindow,
                                    const TClock& clock, std::vector<uint64_t>* pTickets) {
  if (CountMen(root) > MAX_MEN_FOR_ONLINE_QUERY || plies < MIN_PLIES_FOR_ONLINE_QUERY) return 0;
  // Loading the precalculated data is the run's own work: only the wait for
  // the server is left out of the solving time.
  if (root.MarkGlobalRegisterPosition()) return 0;
  const uint64_t start = clock.NowMs();
  LoadLichessCacheFile(bWithWindow, root, g_bWarningOnLichessDataRepetition.load() != 0);
  int16_t before;
  {
    std::lock_guard lock(g_PendingOnlineRootQueries.m_Mutex);
    g_PendingOnlineRootQueries.m_Problems.push_back(&problem);
    before = problem.m_shOnlineQueriesInFlight.fetch_add(1);
  }
  uint64_t ticket = 0;
  if (StartOnlineTablebaseQueryThread(root, OnRootQueryAnswered, clock, ticket) == TABLEBASE_QUERY_STARTED) {
    if (pTickets) pTickets->push_back(ticket);
    problem.WaitForOnlineQueries(ONLINE_ROOT_WAIT_MS, before, clock);
  }
  // Not started, or no answer in time: nothing may stay queued for a problem
  // that the answer could outlive.
  WithdrawPendingQuery(problem);
  return clock.NowMs() - start;
}

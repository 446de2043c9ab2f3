// Every public problem by eight and by thirty-two pass threads: each key is
// reported once, however many threads proved it (threads that share a first
// move may both prove it, in passes of their own), and the keys are the
// listed ones. Eight threads also take the first moves in list order, as
// with LongestFirstMovesFirst off. On sixteen threads over two levels the
// keys are the listed ones too.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "app/settings.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

struct TRun {
  int m_nThreads;
  bool m_bLongestFirst;
};
constexpr TRun RUNS[] = {{8, true}, {32, true}, {8, false}};

class ThreadsKeysOnce : public ::testing::TestWithParam<std::tuple<TRun, TPublicProblem>> {};

TEST_P(ThreadsKeysOnce, EachKeyIsReportedOnce) {
  const auto& [run, entry] = GetParam();
  const int threads = run.m_nThreads;
  TScopedSetting longestFirst(g_bLongestFirstMovesFirst, run.m_bLongestFirst);
  TPassProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1), threads);
  std::map<std::string, int> reports;
  std::mutex reportsLock;
  // The run's end is reported without a move text.
  problem.Problem().m_pfnProgress = [&](const TMove& move, const std::string& text, int32_t, const std::string*) {
    std::lock_guard lock(reportsLock);
    if (!text.empty()) ++reports[MoveText(move)];
  };
  const std::set<std::string> keys = problem.SolveAllKeys();
  EXPECT_EQ(keys, std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()));
  std::map<std::string, int> once;
  for (const std::string& key : keys) once[key] = 1;
  EXPECT_EQ(reports, once);
  EXPECT_EQ(problem.Problem().m_vKeyMovesFound.size(), keys.size());
}

INSTANTIATE_TEST_SUITE_P(Public, ThreadsKeysOnce,
                         ::testing::Combine(::testing::ValuesIn(RUNS), ::testing::ValuesIn(LoadPublicProblems())),
                         [](const auto& info) {
                           const TRun& run = std::get<0>(info.param);
                           return "Threads" + std::to_string(run.m_nThreads) + (run.m_bLongestFirst ? "" : "InListOrder") +
                                  "_" + AsTestName(std::get<1>(info.param).m_sId);
                         });

class ThreadsOnTwoLevels : public ::testing::TestWithParam<TPublicProblem> {};

TEST_P(ThreadsOnTwoLevels, SixteenThreadsFindTheListedKeys) {
  const TPublicProblem& entry = GetParam();
  EXPECT_EQ(SolveKeysWithThreads(entry.m_sFEN, entry.m_nMoves, 16, 2),
            std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()));
}

INSTANTIATE_TEST_SUITE_P(Public, ThreadsOnTwoLevels, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

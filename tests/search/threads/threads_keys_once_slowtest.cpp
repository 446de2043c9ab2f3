// Every public problem by eight and by thirty-two pass threads: each key is
// reported once, however many threads proved it (threads that share a first
// move may both prove it, in passes of their own), and the keys are the
// listed ones. On sixteen threads over two levels the keys are the listed
// ones too.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "search/threads/pass_problem_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

constexpr int THREADS[] = {8, 32};

class ThreadsKeysOnce : public ::testing::TestWithParam<std::tuple<int, TPublicProblem>> {};

TEST_P(ThreadsKeysOnce, EachKeyIsReportedOnce) {
  const auto& [threads, entry] = GetParam();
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
                         ::testing::Combine(::testing::ValuesIn(THREADS), ::testing::ValuesIn(LoadPublicProblems())),
                         [](const auto& info) {
                           return "Threads" + std::to_string(std::get<0>(info.param)) + "_" +
                                  AsTestName(std::get<1>(info.param).m_sId);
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

// The keys of every public problem by one thread, by eight, and by eight on
// two levels with the scheduler: in the default set, so that no change that
// makes the search answer wrongly passes `make test`.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "search/threads/pass_problem_support.h"
#include "support/public_problems.h"

namespace {

// Pass threads, multithreading levels and scheduler levels of a run.
struct TThreadSetting {
  int m_nThreads;
  int m_nLevels;
  int m_nSchedulerLevels;
  const char* m_sName;
};

const TThreadSetting SETTINGS[] = {
    {1, 1, 0, "OneThread"},
    {8, 1, 0, "EightThreads"},
    {8, 2, 2, "EightThreadsTwoLevelsScheduler"},
};

class ThreadsKeys : public ::testing::TestWithParam<std::tuple<TThreadSetting, TPublicProblem>> {};

// Every public problem gives its listed keys whatever the threads.
TEST_P(ThreadsKeys, AreTheListedOnes) {
  const auto& [setting, entry] = GetParam();
  EXPECT_EQ(SolveKeysWithThreads(entry.m_sFEN, entry.m_nMoves, setting.m_nThreads, setting.m_nLevels,
                                 setting.m_nSchedulerLevels),
            std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()));
}

INSTANTIATE_TEST_SUITE_P(All, ThreadsKeys,
                         ::testing::Combine(::testing::ValuesIn(SETTINGS), ::testing::ValuesIn(LoadPublicProblems())),
                         [](const auto& info) {
                           return AsTestName(std::string(std::get<0>(info.param).m_sName) + "_" +
                                             std::get<1>(info.param).m_sId);
                         });

}  // namespace

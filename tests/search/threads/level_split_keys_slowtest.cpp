// The keys of every public problem by eight pass threads on two levels where
// the levels split only long problems (LevelSplitMinPlies 13, the rule before
// shorter problems were split): the setting that brings the rule back keeps
// every answer. The default depth runs in the fast set (ThreadsKeys).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/settings.h"
#include "search/threads/level_split.h"
#include "search/threads/pass_problem_support.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

class LevelSplitOfLongProblemsKeys : public ::testing::TestWithParam<TPublicProblem> {};

TEST_P(LevelSplitOfLongProblemsKeys, AreTheListedOnes) {
  const TPublicProblem& entry = GetParam();
  const TScopedSetting split(g_nLevelSplitMinPlies, LONG_PROBLEMS_SPLIT_MIN_PLIES);
  EXPECT_EQ(SolveKeysWithThreads(entry.m_sFEN, entry.m_nMoves, 8, 2),
            std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()));
}

INSTANTIATE_TEST_SUITE_P(Public, LevelSplitOfLongProblemsKeys, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

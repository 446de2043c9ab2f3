// Every public directmate solved end to end through the solving driver with
// the real search, in one thread, by the default rules and by the older ones,
// and in its own mode.

#include <gtest/gtest.h>

#include "app/settings.h"
#include "solving_support.h"
#include "support/scoped_setting.h"

namespace {

class PublicProblem : public TPublicProblemTest {};

TEST_P(PublicProblem, DriverFindsExactlyTheKeys) {
  const TRunReport report = SolvePublicProblem(GetParam());
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << report.m_sLine;
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblem, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

// The older search rules, which change no answer: the early passes in a run
// for every key, the temporary register only in searches of more than 9
// plies, and the moves of the white nodes, the checks of the mate-in-one test
// and Black's figures in their lists' order, whatever mated or refuted last.
class PublicProblemOlderRules : public TPublicProblemTest {
 protected:
  void SetUp() override {
    TPublicProblemTest::SetUp();
    g_bEarlyPassesForEveryKey = 1;
    g_bTempRegisterAboveNinePliesOnly = 1;
    g_bLastMatingMoveFirst = 0;
    g_bLastMatingCheckFirst = 0;
    g_bLastRefutationFirst = 0;
  }
  void TearDown() override {
    g_bEarlyPassesForEveryKey = 0;
    g_bTempRegisterAboveNinePliesOnly = 0;
    g_bLastMatingMoveFirst = 1;
    g_bLastMatingCheckFirst = 1;
    g_bLastRefutationFirst = 1;
    TPublicProblemTest::TearDown();
  }
};

TEST_P(PublicProblemOlderRules, DriverFindsExactlyTheKeys) {
  const TRunReport report = SolvePublicProblem(GetParam());
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << report.m_sLine;
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblemOlderRules, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

// The problem's own mode, as the window asks it, in one thread and in eight,
// with the final pass first below mate in seven (the default) and with the
// early passes first at every length.
class PublicProblemInItsOwnMode : public TPublicProblemTest {};

TEST_P(PublicProblemInItsOwnMode, DriverFindsAListedKey) {
  for (const int threads : {1, 8})
    for (const uint8_t earlyPassesFrom : {uint8_t(7), uint8_t(1)}) {
      const TScopedSetting earlyPasses(g_nFirstKeyEarlyPassesFromMoves, earlyPassesFrom);
      const TRunReport report = SolvePublicProblem(GetParam(), {.nThreads = threads, .bOwnMode = true});
      EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok) << threads << " threads, early passes from " << int(earlyPassesFrom)
                                                   << ": " << report.m_sLine;
    }
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblemInItsOwnMode, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace

#include <gtest/gtest.h>

#include "search/threads/levels.h"
#include "search/threads/worker_ids.h"

namespace {

// White's second move of a mate in 8: one full move below the root.
THandOffFacts SecondMove() {
  return {.m_nMoves = 13, .m_nRootMoves = 15, .m_nLevels = 2, .m_nCount = 20};
}

TEST(HandOffDecision, OrdinaryLevelsWithinTheMultithreadingLevels) {
  struct TCase {
    const char* name;
    THandOffFacts facts;
    bool bLevel;
  };
  auto with = [](auto change) {
    THandOffFacts facts = SecondMove();
    change(facts);
    return facts;
  };
  const TCase cases[] = {
      {"within two levels", SecondMove(), true},
      {"one level: only the root would be within", with([](auto& f) { f.m_nLevels = 1; }), false},
      {"one level of the mate search from the shown position",
       with([](auto& f) {
         f.m_nLevels = 1;
         f.m_bAuxMateSearch = true;
       }),
       true},
      {"one move", with([](auto& f) { f.m_nCount = 1; }), false},
      {"too shallow", with([](auto& f) { f.m_nMoves = 11; }), false},
      {"shallow but deep in material",
       with([](auto& f) {
         f.m_nMoves = 11;
         f.m_nRootMoves = 13;
         f.m_bDeepPosition = true;
       }),
       true},
      {"the root", with([](auto& f) { f.m_nRootMoves = 13; }), false},
      {"a worker's node", with([](auto& f) { f.m_nRootListModeAtEntry = 3; }), false},
      {"preset root candidates", with([](auto& f) { f.m_nRootListModeAtEntry = 1; }), false},
      {"inside a nested search", with([](auto& f) { f.m_bNestedSearch = true; }), false},
      {"log suppressed", with([](auto& f) { f.m_bLogSuppressed = true; }), false},
      {"zugzwang triangles", with([](auto& f) { f.m_bZugzwangTriangles = true; }), false},
      {"defence analysis", with([](auto& f) { f.m_bDefenceAnalysis = true; }), false},
      {"below the levels", with([](auto& f) { f.m_nRootMoves = 17; }), false},
  };
  for (const TCase& c : cases) {
    const THandOffDecision decision = DecidePlainLevel(c.facts);
    EXPECT_EQ(decision.m_bLevel, c.bLevel) << c.name;
    EXPECT_FALSE(decision.m_bLastWorkerSplit || decision.m_bExtraSplit) << c.name;
  }
}

TEST(HandOffDecision, SplitsBelowTheLevelsOnlyInBruteForceRuns) {
  // White's third move of a mate in 12: two full moves down, one level.
  THandOffFacts facts{.m_nMoves = 19, .m_nRootMoves = 23, .m_nLevels = 1, .m_nCount = 20};
  EXPECT_FALSE(DecidePlainLevel(facts).m_bExtraSplit);
  facts.m_bBruteForceRun = true;
  EXPECT_FALSE(DecidePlainLevel(facts).m_bExtraSplit);  // not yet in the exact pass's last first move
  facts.m_bLastRootMoveOfExactPass = true;
  EXPECT_TRUE(DecidePlainLevel(facts).m_bExtraSplit);
  EXPECT_FALSE(DecidePlainLevel(facts).m_bLastWorkerSplit);
  facts.m_nMoves = 17;
  facts.m_nRootMoves = 21;
  EXPECT_FALSE(DecidePlainLevel(facts).m_bExtraSplit);  // 17 plies need more white force
  facts.m_nWhiteQueensAndRooks = 1;
  facts.m_nWhiteOfficers = 2;
  EXPECT_TRUE(DecidePlainLevel(facts).m_bExtraSplit);
  facts.m_bLogSuppressed = true;  // no bar to a split
  EXPECT_TRUE(DecidePlainLevel(facts).m_bExtraSplit);

  THandOffFacts last{.m_nMoves = 21, .m_nRootMoves = 29, .m_nLevels = 1, .m_nCount = 5, .m_bBruteForceRun = true};
  EXPECT_FALSE(DecidePlainLevel(last).m_bLastWorkerSplit);
  last.m_bLastLevelWorker = true;
  EXPECT_TRUE(DecidePlainLevel(last).m_bLastWorkerSplit);
  last.m_bAuxMateSearch = true;
  EXPECT_FALSE(DecidePlainLevel(last).m_bLastWorkerSplit);
}

TEST(HandOffDecision, NoSplitBelowTheLevelsUnderAScheduler) {
  THandOffFacts facts{.m_nMoves = 21, .m_nRootMoves = 25, .m_nLevels = 2, .m_nCount = 20, .m_bBruteForceRun = true,
                      .m_bLastLevelWorker = true, .m_bLastRootMoveOfExactPass = true};
  const THandOffDecision free = DecidePlainLevel(facts);
  ASSERT_TRUE(free.m_bExtraSplit && free.m_bLastWorkerSplit);
  facts.m_bUnderScheduler = true;
  const THandOffDecision under = DecidePlainLevel(facts);
  EXPECT_FALSE(under.m_bExtraSplit || under.m_bLastWorkerSplit || under.m_bLevel);
  facts.m_nMoves = 23;  // within the levels the fact does not matter
  EXPECT_TRUE(DecidePlainLevel(facts).m_bLevel);
}

TEST(HandOffDecision, AnExtraSplitKeepsWithinTheLogicalProcessors) {
  g_nMainThreadsRunningExclMTLThreads = 3;
  g_nAdditionalThreadsSpawned = 1;
  EXPECT_FALSE(TryReserveExtraSplit(7));  // 2 x 3 + 1 reach 7
  EXPECT_EQ(g_nAdditionalThreadsSpawned.load(), 1);
  EXPECT_TRUE(TryReserveExtraSplit(8));
  EXPECT_EQ(g_nAdditionalThreadsSpawned.load(), 2);
  EXPECT_EQ(g_nAdditionalThreadsReserved.load(), 0);
  g_nMainThreadsRunningExclMTLThreads = 0;
  g_nAdditionalThreadsSpawned = 0;
}

}  // namespace

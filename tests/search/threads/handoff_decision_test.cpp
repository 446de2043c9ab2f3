#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_problem_support.h"
#include "search/threads/levels.h"
#include "search/threads/worker_ids.h"
#include "support/scoped_setting.h"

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

// A node splits from the setting's plies left on, two plies earlier in a
// position of many figures; 13 splits only the mates in seven and more (in a
// deep position, six), 9 every second move of a mate in six.
TEST(HandOffDecision, SplitsFromTheSettingsDepthOnTwoEarlierInADeepPosition) {
  struct TCase {
    uint8_t split;
    uint16_t plies;
    bool bDeep, bLevel;
  };
  const TCase cases[] = {
      {7, 7, false, true},   {7, 5, false, false},  {7, 5, true, true},    {7, 3, true, false},
      {13, 13, false, true}, {13, 11, false, false}, {13, 11, true, true}, {13, 9, true, false},
      {9, 9, false, true},   {9, 7, false, false},  {1, 1, false, true},   {0, 1, false, true},
  };
  for (const TCase& c : cases) {
    const THandOffFacts facts{.m_nMoves = c.plies,
                              .m_nRootMoves = uint16_t(c.plies + 2),
                              .m_nLevels = 2,
                              .m_nCount = 20,
                              .m_bDeepPosition = c.bDeep,
                              .m_nSplitMinPlies = c.split};
    EXPECT_EQ(DecidePlainLevel(facts).m_bLevel, c.bLevel)
        << "split " << int(c.split) << ", " << c.plies << " plies" << (c.bDeep ? ", deep" : "");
  }
}

// A white node of the exact search one full move below the root hands its
// moves to a level from the setting's depth on: by default the second moves
// of a mate in six do (nine plies left) and those of a mate in five do not;
// where the levels split only long problems, neither does.
TEST(HandOffDecision, AWhiteNodeHandsItsMovesToALevelFromTheSplitDepthOn) {
  // Bare kings never mate, and their few moves keep the search small.
  constexpr const char* BARE_KINGS = "7k/8/8/8/8/8/8/K7 w - - 0 1";
  struct TCase {
    uint8_t split;
    uint16_t plies;
    bool bLevel;
  };
  const uint8_t byDefault = g_nLevelSplitMinPlies.load();
  const TCase cases[] = {{byDefault, byDefault, true},
                         {byDefault, uint16_t(byDefault - 2), false},
                         {LONG_PROBLEMS_SPLIT_MIN_PLIES, byDefault, false}};
  for (const TCase& c : cases) {
    const TScopedSetting split(g_nLevelSplitMinPlies, c.split);
    TSearchProblem problem(BARE_KINGS, uint16_t(c.plies + 2));
    problem.Problem().m_nMultithreadingLevels = 2;
    problem.Root().m_pSearchData->m_nRootWorkers = 4;
    TChessboard& node = PlayLine(problem.Root(), {"a1b1", "h8g8"});
    node.m_wFlags &= ~F_DEEP_POSITION;
    const TForgottenWorkerLines watch;
    const int8_t result = node.FindMate<NODE_KIND_SOLVING, 0, 1>(true);
    EXPECT_EQ(result, RESULT_NO_MATE) << "split " << int(c.split) << ", " << c.plies << " plies";
    EXPECT_EQ(TForgottenWorkerLines::Count() > 0, c.bLevel) << "split " << int(c.split) << ", " << c.plies << " plies";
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

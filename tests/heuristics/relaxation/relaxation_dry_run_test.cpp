#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "board/record/search_data.h"
#include "heuristics/relaxation/relaxation_context.h"
#include "problems/problem.h"
#include "support/positions.h"

// The dry run of the relaxation: it counts the steps of a relaxation that
// works on a copy and a private context, and leaves the root position, its
// search data and its problem as they were.

namespace {

struct TRootState {
  TSpecialHeuristics word;
  uint32_t params;
  uint8_t level, step;
  TSpecialHeuristics savedWord;
};

TRootState StateOf(const TChessboard& root) {
  const TSearchData& data = *root.m_pSearchData;
  return {root.m_SpecialHeuristics, root.m_HeurParams, data.m_nFFMLevel, data.m_nRelaxationStep,
          data.m_SavedSpecialHeuristics};
}

void ExpectUnchanged(const TChessboard& root, const TRootState& before) {
  const TRootState after = StateOf(root);
  EXPECT_EQ(after.word, before.word);
  EXPECT_EQ(after.params, before.params);
  EXPECT_EQ(after.level, before.level);
  EXPECT_EQ(after.step, before.step);
  EXPECT_EQ(after.savedWord, before.savedWord);
}

// A relaxation that takes one heuristic bit away per step, from the lowest
// up, raising the forced-mate level and the step counter and setting safe
// mode as the real steps may; the second step reaches a new setting.
int8_t RelaxLowestBit(TChessboard& position, TRelaxationContext& context) {
  if (position.m_SpecialHeuristics == 0) return NOTHING_TO_RELAX;
  TSearchData& data = *position.m_pSearchData;
  position.m_SpecialHeuristics &= position.m_SpecialHeuristics - 1;
  position.m_HeurParams += 7;
  ++data.m_nFFMLevel;
  ++data.m_nRelaxationStep;
  context.m_bSafeMode = 1;
  context.m_aStepTicks[data.m_nRelaxationStep] = 1000;
  return data.m_nRelaxationStep == 2 ? int8_t(-1) : int8_t(1);
}

constexpr TSpecialHeuristics SCRIPTED_WORD = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE | SH_KEYSQUARE;

}  // namespace

TEST(RelaxationDryRun, NothingToRelaxCountsNothing) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/1Q2K3 w - -", 21);
  root->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  root->m_pSearchData->m_bRelaxationAllowed = 0;
  const TRootState before = StateOf(*root);
  EXPECT_EQ(root->CountPossibleRelaxationSteps(false), (std::pair<int, int>{0, 0}));
  ExpectUnchanged(*root, before);
}

TEST(RelaxationDryRun, CountsScriptedStepsAndKeepsTheRoot) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/1Q2K3 w - -", 21);
  root->m_SpecialHeuristics = SCRIPTED_WORD;
  root->m_pSearchData->m_bAllowExtEdgeSwitch = 1;
  TProblem problem;
  problem.m_bSafeMode = 0;
  root->m_pProblem = &problem;
  const TRootState before = StateOf(*root);
  TSpecialHeuristics firstSeen = 0;
  const auto step = [&](TChessboard& position, TRelaxationContext& context) {
    if (!firstSeen) firstSeen = position.m_SpecialHeuristics;
    return RelaxLowestBit(position, context);
  };
  // The forced-mate switch puts the extended edge in place of the edge
  // before the first step: three bits to relax.
  EXPECT_EQ(CountRelaxationSteps(*root, false, step), (std::pair<int, int>{3, 1}));
  EXPECT_EQ(firstSeen, (SCRIPTED_WORD & ~SH_KEEPKINGONTHEEDGE) | SH_KEEPKINGWITHINEXTEDGE);
  ExpectUnchanged(*root, before);
  EXPECT_EQ(problem.m_bSafeMode, 0);

  // With the stop flag the count ends once no edge heuristic is left: the
  // switch already took the edge away, so after the first step.
  EXPECT_EQ(CountRelaxationSteps(*root, true, step), (std::pair<int, int>{1, 0}));
  ExpectUnchanged(*root, before);
}

TEST(RelaxationDryRun, ProblemSafeModeNeverChangesForOtherThreads) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/1Q2K3 w - -", 21);
  TProblem problem;
  problem.m_bSafeMode = 0;
  root->m_pProblem = &problem;
  std::atomic<bool> running{true}, changed{false};
  std::thread reader([&] {
    while (running.load()) changed = changed || problem.m_bSafeMode != 0;
  });
  const auto slowStep = [](TChessboard& position, TRelaxationContext& context) {
    std::this_thread::yield();
    return RelaxLowestBit(position, context);
  };
  for (int run = 0; run < 200; ++run) {
    root->m_SpecialHeuristics = SCRIPTED_WORD;
    CountRelaxationSteps(*root, false, slowStep);
  }
  running = false;
  reader.join();
  EXPECT_FALSE(changed.load());
  EXPECT_EQ(problem.m_bSafeMode, 0);
}

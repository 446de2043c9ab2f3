#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "heuristics/selection/probe_memo.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The heuristic probes by short mate search: the memo, the depths, what a
// probe puts back, and the pruning of the blocked-figure list. A word holds
// while the short search under it cannot exclude White's mate (the
// fixed-depth step's answer 0); an escape remembered in the memo stands for
// a short search that showed Black escaping.

namespace {

TSquare Sq(const char* name) { return TSquare(SquareOf(name)); }

// White mates in one (Qc8).
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/2Q5 w - -";
constexpr const char* BARE_KINGS = "4k3/8/8/8/8/8/8/4K3 w - -";

TProbeMemoEntry& EntryOf(THeuristicProbeMemo& memo, TSpecialHeuristics word, uint32_t params) {
  return memo.m_Entries[{uint32_t(word), params}];
}
TProbeMemoEntry& EntryOf(THeuristicProbeMemo& memo, const TChessboard& position) {
  return EntryOf(memo, position.m_SpecialHeuristics, position.m_HeurParams);
}

// Inside an iterative-deepening probe the short search answers 0 at once
// (no escape shown), whatever the fixed-depth step would say: the memo and
// the probe's bookkeeping are then seen alone.
TChessboard& WithShortSearchAnsweringNothing(TChessboard& position) {
  position.m_pSearchData->m_nProbeNesting = 1;
  return position;
}

}  // namespace

TEST(HeuristicProbes, ShortSearchFillsTheMemo) {
  THeuristicProbeMemo memo;
  TOwnedChessboard kings = FENPosition(BARE_KINGS, 5);
  WithShortSearchAnsweringNothing(*kings);
  EXPECT_TRUE(kings->ProbeHeuristicsByShortSearch(&memo, 0));
  EXPECT_EQ(kings->m_pSearchData->m_nLastProbeDepth, 4);
  EXPECT_EQ(kings->m_pSearchData->m_bDeepProbeConfirmed, 0) << "no deeper depth for a short problem";
  const TProbeMemoEntry& entry = EntryOf(memo, *kings);
  EXPECT_EQ(entry.m_nDepth, 4);
  EXPECT_EQ(entry.m_bBlackEscapes, 0);

  EXPECT_TRUE(FENPosition(MATE_IN_ONE, 5)->ProbeHeuristicsByShortSearch(nullptr, 0))
      << "a mate in one shows no escape";
}

// The probe reads the fixed-depth step as the screening does: 0 (White's
// mate not excluded) lets the word hold, a no-mate answer fails it.
TEST(HeuristicProbes, ReadTheFixedDepthStepInItsOwnSense) {
  struct TCase {
    const char* m_szFEN;
    bool m_bHolds;  // the step's answer by deepening to depth 4 is 0
  };
  const TCase cases[] = {
      {"7k/8/5K2/8/8/8/8/1R6 w - -", true},  // Kg6 and Rb8 mate
      {BARE_KINGS, false},                   // Black escapes
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.m_szFEN, 5, 1);
    const uint8_t step = problem.Root().FindQuickMateByDeepening(2, 4, true);
    EXPECT_EQ(step == STEP_MATE_NOT_EXCLUDED, c.m_bHolds) << c.m_szFEN << ": step " << int(step);
    EXPECT_EQ(problem.Root().ProbeHeuristicsByShortSearch(nullptr, 4), c.m_bHolds) << c.m_szFEN;
  }
}

TEST(HeuristicProbes, MemoAnswersWithoutSearching) {
  // A remembered escape at depth 6 answers probes at depth 4 and 6; a
  // deeper probe searches again.
  TOwnedChessboard kings = FENPosition(BARE_KINGS, 9);
  WithShortSearchAnsweringNothing(*kings);
  THeuristicProbeMemo memo;
  EntryOf(memo, *kings) = {6, 1};
  EXPECT_FALSE(kings->ProbeHeuristicsByShortSearch(&memo, 4));
  EXPECT_FALSE(kings->ProbeHeuristicsByShortSearch(&memo, 6));
  EXPECT_TRUE(kings->ProbeHeuristicsByShortSearch(&memo, 8));
  EXPECT_EQ(EntryOf(memo, *kings).m_nDepth, 8);
  EXPECT_EQ(EntryOf(memo, *kings).m_bBlackEscapes, 0);
  // A word not in the memo is searched.
  EXPECT_TRUE(kings->ProbeHeuristicWord(SH_KEEPKINGWITHINEXTEDGE, &memo, 4));
  EXPECT_EQ(memo.m_Entries.size(), 2u);
}

TEST(HeuristicProbes, ThinMaterialIsConfirmedByADeeperProbe) {
  // A lone white king against two knights with many plies left: the step
  // shows no escape at depth 4, nor at the deeper depth 10, which confirms it.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/nn6/4K3 w - -", 29);
  THeuristicProbeMemo memo;
  EXPECT_TRUE(position->ProbeHeuristicsByShortSearch(&memo, 0));
  EXPECT_EQ(position->m_pSearchData->m_bDeepProbeConfirmed, 1);
  EXPECT_EQ(position->m_pSearchData->m_nLastProbeDepth, 10);
  EXPECT_EQ(EntryOf(memo, *position).m_nDepth, 10);

  // An escape remembered at the deeper depth: the confirmation fails.
  THeuristicProbeMemo failing;
  EntryOf(failing, *position) = {10, 1};
  EXPECT_FALSE(position->ProbeHeuristicsByShortSearch(&failing, 0));
  EXPECT_EQ(position->m_pSearchData->m_bDeepProbeConfirmed, 0);
}

TEST(HeuristicProbes, WordProbePutsEverythingBack) {
  TSearchProblem problem(BARE_KINGS, 5);
  TChessboard& position = WithShortSearchAnsweringNothing(problem.Root());
  position.m_SpecialHeuristics = SH_KEYWHITEFIGURE;
  position.m_HeurParams = position.ComputeHeurParams();
  position.m_OneColorPlayMode = 1;
  const uint32_t params = position.m_HeurParams;
  problem.Problem().m_bSafeMode = 0;
  THeuristicProbeMemo memo;
  EXPECT_TRUE(position.ProbeHeuristicWord(SH_KEEPKINGONTHEEDGE, &memo, 0));
  EXPECT_EQ(position.m_SpecialHeuristics, SH_KEYWHITEFIGURE);
  EXPECT_EQ(position.m_HeurParams, params);
  EXPECT_EQ(position.m_OneColorPlayMode, 1);
  EXPECT_EQ(problem.Problem().m_bSafeMode, 0);
  // The key white figure went with the edge rule into the probed word.
  ASSERT_EQ(memo.m_Entries.size(), 1u);
  EXPECT_EQ(memo.m_Entries.begin()->first.first, SH_KEEPKINGONTHEEDGE | SH_KEYWHITEFIGURE);

  TSearchData& data = *position.m_pSearchData;
  data.m_bKeepKingStrict = 0;
  data.m_bKeepKingAllowExceptions = 0;
  EXPECT_TRUE(position.ProbeStrictKeepKingOnEdge(&memo));
  EXPECT_TRUE(position.ProbeKeepKingOnEdge(true, false, true, &memo));
  EXPECT_EQ(data.m_bKeepKingStrict, 0);
  EXPECT_EQ(data.m_bKeepKingAllowExceptions, 0);
  EXPECT_EQ(position.m_SpecialHeuristics, SH_KEYWHITEFIGURE);
  EXPECT_EQ(position.m_HeurParams, params);
  EXPECT_EQ(problem.Problem().m_bSafeMode, 0);
}

TEST(HeuristicProbes, CachedAnswersAndTheFallbackWord) {
  TOwnedChessboard position = FENPosition(BARE_KINGS, 5);
  WithShortSearchAnsweringNothing(*position);
  uint8_t answer = PROBE_NOT_ASKED;
  EXPECT_TRUE(position->ProbeExtEdgeCached(answer, nullptr));
  EXPECT_EQ(answer, 1);
  answer = 0;
  EXPECT_FALSE(position->ProbeExtEdgeCached(answer, nullptr)) << "a remembered answer is not asked again";
  EXPECT_FALSE(position->ProbeKeepKingOnEdgeCached(true, true, answer, nullptr, false));

  // Together the two words meet a mate, the second alone does not; then
  // the second alone meets one too.
  THeuristicProbeMemo memo;
  const TSpecialHeuristics a = SH_KEEPKINGONTHEEDGE, b = SH_DONTLETPROMOTEDQUEENMOVE;
  EXPECT_EQ(position->ProbeWordWithFallback(a, b, &memo), PROBE_COMBINED_HOLDS);
  for (auto& [key, entry] : memo.m_Entries) entry.m_bBlackEscapes = 1;
  EXPECT_EQ(position->ProbeWordWithFallback(a, b, &memo), PROBE_COMBINED_FAILS);
  for (auto& [key, entry] : memo.m_Entries) entry.m_bBlackEscapes = 1;
  EXPECT_EQ(position->ProbeWordWithFallback(a, b, &memo), PROBE_SECOND_FAILS_TOO);
  EXPECT_EQ(position->ProbeWordWithFallback(a, 0, &memo), PROBE_COMBINED_HOLDS);
  for (auto& [key, entry] : memo.m_Entries) entry.m_bBlackEscapes = 1;
  EXPECT_EQ(position->ProbeWordWithFallback(a, 0, &memo), PROBE_COMBINED_FAILS) << "no second word to fall back on";
}

TEST(HeuristicProbes, PruningAFailingSoleEntryEndsTheHeuristic) {
  TOwnedChessboard position = FENPosition("rn2k3/p7/8/8/8/8/8/4K3 w - -", 5);
  ASSERT_NE(position->AddDLFUSquareWithHeurParams(Sq("a8")), 255);
  ASSERT_TRUE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  THeuristicProbeMemo memo;
  EntryOf(memo, *position) = {4, 1};
  EXPECT_EQ(position->ProbeAndPruneDLFUFigures(PROBE_ALL_ENTRIES, &memo), 1);
  EXPECT_EQ(position->m_pSearchData->m_nDLFUSquares, 0);
  EXPECT_FALSE(position->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(position->m_aDLFUSquares[0], NO_SQUARE);
  EXPECT_EQ(position->m_HeurParams, 0u);
  EXPECT_EQ(position->ProbeAndPruneDLFUFigures(PROBE_ALL_ENTRIES, &memo), 0) << "an empty list has nothing to probe";
}

TEST(HeuristicProbes, EntriesThatHoldStayListedInOrder) {
  TOwnedChessboard position = FENPosition("rn2k3/p7/8/8/8/8/8/4K3 w - -", 5);
  WithShortSearchAnsweringNothing(*position);
  position->AddDLFUSquareWithHeurParams(Sq("a8"));
  position->AddDLFUSquareWithHeurParams(Sq("b8"));
  const uint32_t params = position->m_HeurParams;
  EXPECT_EQ(position->ProbeAndPruneDLFUFigures(PROBE_ALL_ENTRIES, nullptr), 0);
  const TSearchData& data = *position->m_pSearchData;
  ASSERT_EQ(data.m_nDLFUSquares, 2);
  EXPECT_EQ(position->m_aDLFUSquares[0], Sq("a8"));
  EXPECT_EQ(position->m_aDLFUSquares[1], Sq("b8"));
  EXPECT_EQ(data.m_aDLFUSquares[1], Sq("b8"));
  EXPECT_EQ(data.m_nDLFUSetAsideHeavyFigures, 0) << "the narrowed probe sets nothing aside for good";
  EXPECT_EQ(position->m_HeurParams, params);
}

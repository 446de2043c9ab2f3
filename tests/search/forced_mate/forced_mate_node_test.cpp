#include <gtest/gtest.h>

#include <algorithm>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/reference_solver_support.h"
#include "search/search_problem_support.h"
#include "search/solve_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Mate in three, the only key the quiet king's step Kd7.
constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
constexpr uint16_t UNBOUNDED = 0x7ffe;

int8_t Level0(TChessboard& position, uint16_t moves) {
  return position.FindForcedMate<TForcedMateCell{0, 0, 0, 1, 0, 9}>(moves);
}
int8_t Level3(TChessboard& position, uint16_t moves) {
  return position.FindForcedMate<TForcedMateCell{3, 0, 0, 1, 0, 9}>(moves);
}

TEST(ForcedMateSearch, ShallowEndingsAndTheCallContract) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_ONE, 9, 1, 1},          // only the mate in one
      {MATE_IN_TWO, 9, 1, 0},
      {MATE_IN_TWO, 9, 2, 1},          // on a copy cut to three plies
      {MATE_IN_TWO, 3, UNBOUNDED, 1},  // the three-ply test
      {MATE_IN_TWO, 1, UNBOUNDED, 0},  // the mate in one alone
      {MATE_IN_THREE, 5, 2, 0},
      {MATE_IN_ONE, 9, 0, 0},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, c.plies, 1);
    TChessboard& root = problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    const TNodeRecord before(root);
    root.m_pSearchData->m_nRootListMode = 0;
    EXPECT_EQ(Level0(root, c.whiteMoves), c.expected) << c.fen << " " << c.whiteMoves;
    EXPECT_EQ(Level3(root, c.whiteMoves), c.expected) << c.fen << " " << c.whiteMoves;
    EXPECT_TRUE(TNodeRecord(root) == before) << c.fen;
    EXPECT_EQ(root.m_pSearchData->m_nRootListMode, 0);
  }
}

TEST(ForcedMateSearch, LevelZeroPursuesChecksOnlyAndHigherLevelsQuietMoves) {
  // A mate in three with a quiet first move only: level 0 never finds it;
  // level 6 does in its move loop (the three-ply probe finds nothing). Kd7
  // of the other mate in three checks by discovery: level 0 finds that one.
  TSearchProblem quiet("R7/2P3K1/6P1/8/8/8/8/6k1 w - - 0 1", 5), discovered(MATE_IN_THREE, 5);
  EXPECT_EQ(Level0(quiet.Root(), 3), 0);
  EXPECT_EQ((quiet.Root().FindForcedMate<TForcedMateCell{6, 0, 0, 1, 0, 9}>(3)), 1);
  EXPECT_EQ(Level0(discovered.Root(), 3), 1);
  EXPECT_EQ(Level3(discovered.Root(), 3), 1);
}

// The verification modes change what the tree prunes and what its probes
// see, never the node's contract: checks only at level 0, the stalemate
// refuted, and the node, its heuristics and the strict edge flag left as found.
template <int L, int V>
int8_t Row(TChessboard& position, uint16_t moves) {
  return position.FindForcedMate<TForcedMateCell{L, V, 0, 1, 0, 9}>(moves);
}

TEST(ForcedMateSearch, EveryModeKeepsTheNodesContract) {
  using TRow = int8_t (*)(TChessboard&, uint16_t);
  struct TMode {
    TRow level0, level3, level5;
    // Under the strict edge rule: only the verified screening holds it in
    // the tree, where the king's steps of the mate make it doubtful.
    int8_t strictEdgeResult;
  };
  const TMode modes[] = {
      {Row<0, VERIFY_HEURISTICS_NO>, Row<3, VERIFY_HEURISTICS_NO>, Row<5, VERIFY_HEURISTICS_NO>, 1},
      {Row<0, VERIFY_HEURISTICS_YES>, Row<3, VERIFY_HEURISTICS_YES>, Row<5, VERIFY_HEURISTICS_YES>, 0},
      {Row<0, VERIFY_HEURISTICS_PARTIALLY>, Row<3, VERIFY_HEURISTICS_PARTIALLY>, Row<5, VERIFY_HEURISTICS_PARTIALLY>,
       1},
  };
  for (const TMode& mode : modes) {
    const auto index = &mode - modes;
    TSearchProblem quiet("R7/2P3K1/6P1/8/8/8/8/6k1 w - - 0 1", 5), stalemate("k7/2K5/8/8/3B4/8/8/8 w - - 0 1", 5);
    EXPECT_EQ(mode.level0(quiet.Root(), 3), 0) << index << ": level 0 follows checks only";
    EXPECT_EQ(mode.level5(quiet.Root(), 3), 1) << index;
    EXPECT_EQ(mode.level3(stalemate.Root(), 3), 0) << index;
    for (const TSpecialHeuristics word : {SH_FINDFORCEDMATE, SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE}) {
      TSearchProblem problem(MATE_IN_THREE, 5, 1);
      TChessboard& root = problem.Root();
      TSearchData& data = *root.m_pSearchData;
      root.m_SpecialHeuristics = word;
      data.m_bKeepKingStrict = 1;
      root.m_HeurParams = root.ComputeHeurParams();
      const TNodeRecord before(root);
      const int8_t expected = word == SH_FINDFORCEDMATE ? 1 : mode.strictEdgeResult;
      EXPECT_EQ(mode.level0(root, UNBOUNDED), expected) << index << " " << word;
      EXPECT_EQ(mode.level3(root, UNBOUNDED), expected) << index << " " << word;
      EXPECT_TRUE(TNodeRecord(root) == before) << index << " " << word;
      EXPECT_EQ(data.m_bKeepKingStrict, 1) << index << " " << word;
    }
  }
}

TEST(ForcedMateSearch, StalematingQuietMoveIsNoMate) {
  TSearchProblem stalemate("k7/2K5/8/8/3B4/8/8/8 w - - 0 1", 5);
  for (int8_t result :
       {Level3(stalemate.Root(), 3), stalemate.Root().FindForcedMate<TForcedMateCell{4, 0, 0, 1, 0, 9}>(3),
        stalemate.Root().FindForcedMate<TForcedMateCell{5, 0, 0, 1, 0, 9}>(3)})
    EXPECT_EQ(result, 0);
}

TEST(ForcedMateSearch, RepetitionWithinTheLimitDefeatsTheWhiteMove) {
  TSearchProblem problem(MATE_IN_THREE, 9);
  TChessboard& again = PlayVariantLine(problem.Root(), {"d6d7", "f6f5", "d7d6", "f5f6"});
  ASSERT_EQ(again.m_nMoves, 5);
  EXPECT_EQ(Level3(again, 3), 0);
  problem.Problem().m_nPlies = 5;
  EXPECT_EQ(Level3(again, 3), 1) << "the earlier positions lie beyond the limit";
}

TEST(ForcedMateSearch, StopsMeantForTheThreadEndTheMoveLoop) {
  TSearchProblem running(MATE_IN_THREE, 5), other(MATE_IN_THREE, 5), stopped(MATE_IN_THREE, 5);
  EXPECT_EQ(Level3(running.Root(), 3), 1);
  ASSERT_TRUE(other.Problem().SetSolvingState(SOLVING_STOP, int16_t(other.Root().m_pSearchData->m_shWorkerId + 7)));
  EXPECT_EQ(Level3(other.Root(), 3), 1) << "a stop for another worker";
  ASSERT_TRUE(stopped.Problem().SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
  EXPECT_EQ(Level3(stopped.Root(), 3), 0);
}

TEST(ForcedMateSearch, MatesGoToTheRegistersOwnTableOnlyBelowDeepRoots) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  // A root of 9 plies never stores; one of 11 stores the mate it proves.
  for (const auto level0 : {Row<0, VERIFY_HEURISTICS_NO>, Row<0, VERIFY_HEURISTICS_YES>,
                            Row<0, VERIFY_HEURISTICS_PARTIALLY>}) {
    TSearchProblem shallow(MATE_IN_TWO, 9), deep(MATE_IN_TWO, 11);
    EXPECT_EQ(level0(shallow.Root(), UNBOUNDED), 1);
    EXPECT_EQ(shallow.Root().LookupInTempRegister(9, 9), REGISTER_UNKNOWN);
    EXPECT_EQ(level0(deep.Root(), UNBOUNDED), 1);
    EXPECT_EQ(deep.Root().LookupInTempRegister(11, 11), REGISTER_MATE);
    EXPECT_EQ(level0(deep.Root(), UNBOUNDED), 1) << "answered by the register";
  }
}

// The rescue of a reply the recursion did not mate opens only after a white
// move that took Black's last queen (or left Black's officers immobile):
// Ng5 with the capture of the queen lets Ra8 mate after Kh8 be found; the
// same move and reply without the capture stay refuted.
TEST(ForcedMateSearch, RescueOfARefutedReplyNeedsTheCapture) {
  struct TCase {
    const char* fen;
    const char* whiteMove;
    bool bRescued;
  };
  const TCase cases[] = {
      {"8/7k/5K2/6q1/4N3/8/8/R7 w - - 0 1", "e4g5", true},
      {"8/7k/5K2/8/4N3/8/8/R7 w - - 0 1", "e4g5", false},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 5, 1);
    problem.Root().m_SpecialHeuristics = SH_FINDFORCEDMATE;
    problem.Root().m_HeurParams = problem.Root().ComputeHeurParams();
    TChessboard& reply = PlayLine(problem.Root(), {c.whiteMove, "h7h8"});
    EXPECT_EQ(reply.IsMatedByRescueSearch(*reply.m_pParent), c.bRescued) << c.fen;
  }
}

TEST(ForcedMateSearch, LineMoveProbeNeedsElevenPlies) {
  // Rg8 mates on the king's rank.
  TSearchProblem problem("k7/8/1K6/8/8/8/8/6R1 w - - 0 1", 11);
  EXPECT_TRUE(problem.Root().TryWhiteLineMovesBesideBlackKing());
  problem.Root().m_nMoves = 10;
  EXPECT_FALSE(problem.Root().TryWhiteLineMovesBesideBlackKing());
}

// Random miniatures against the reference: a mate the search claims at any
// level is always there.
TEST(ForcedMateSearch, EveryClaimedMateHoldsOnRandomMiniatures) {
  int compared = 0, found = 0, mates = 0;
  for (uint32_t seed = 7000; compared < 80; ++seed) {
    const std::string fen = RandomMiniatureFEN(seed);
    auto fivePlies = TryMakeSearchProblem(fen, 5);
    if (!fivePlies) continue;
    ++compared;
    TChessboard& root = fivePlies->Root();
    const bool bMate = ReferenceWhiteMates(root);
    const int8_t results[] = {Level0(root, 3), Level3(root, 3),
                              root.FindForcedMate<TForcedMateCell{4, 0, 0, 1, 0, 9}>(3),
                              root.FindForcedMate<TForcedMateCell{5, 0, 0, 1, 0, 9}>(3),
                              root.FindForcedMate<TForcedMateCell{6, 0, 0, 1, 0, 9}>(3)};
    for (int8_t result : results) {
      EXPECT_TRUE(result == 0 || result == 1) << fen;
      if (result == 1) {
        EXPECT_TRUE(bMate) << fen;
      }
    }
    found += results[4];
    mates += bMate;
  }
  EXPECT_GT(mates, 3);
  EXPECT_GT(found, mates / 2);
}

}  // namespace

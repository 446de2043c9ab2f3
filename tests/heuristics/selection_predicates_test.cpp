#include <gtest/gtest.h>

#include "board/search_data.h"
#include "support/positions.h"

// Position tests of the special-heuristics selection and the drivers' switch
// from keeping the black king on the edge to asserting it surrounded.

TEST(SelectionPredicates, EdgeHeuristicSwitchNeedsQueenAndBishop) {
  TOwnedChessboard queens = FENPosition("7k/8/8/8/8/8/8/QQ2K3 w - -", 9);
  queens->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  queens->m_pSearchData->m_bKeepKingStrict = 1;
  const uint32_t params = queens->m_HeurParams;
  EXPECT_FALSE(queens->SwitchEdgeHeuristicToKingSurrounded());
  EXPECT_EQ(queens->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(queens->m_HeurParams, params);

  TOwnedChessboard pair = FENPosition("7k/8/8/8/8/8/8/QB2K3 w - -", 9);
  pair->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  pair->m_pSearchData->m_bKeepKingStrict = 0;
  EXPECT_FALSE(pair->SwitchEdgeHeuristicToKingSurrounded()) << "not strict";
  pair->m_pSearchData->m_bKeepKingStrict = 1;
  EXPECT_TRUE(pair->SwitchEdgeHeuristicToKingSurrounded());
  EXPECT_EQ(pair->m_SpecialHeuristics, SH_ASSERTBLACKKINGSURROUNDED);
  EXPECT_EQ(pair->m_HeurParams, pair->ComputeHeurParams());
}

TEST(SelectionPredicates, DynamicDLFUProbe) {
  // SH_KEYSQUARE settles the probe without a move, even with no move to try.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -", 9);
  EXPECT_EQ(position->ProbeForcedMateWithDynamicDLFU(0, 1), 0);
  position->m_SpecialHeuristics |= SH_KEYSQUARE;
  const TSpecialHeuristics word = position->m_SpecialHeuristics;
  EXPECT_EQ(position->ProbeForcedMateWithDynamicDLFU(0, 1), 1);
  EXPECT_EQ(position->m_SpecialHeuristics, word) << "restored";
  // A mate in one answers at once.
  TOwnedChessboard mate = FENPosition("4k3/R7/8/8/8/8/8/1R2K3 w - -", 9);
  EXPECT_EQ(mate->ProbeForcedMateWithDynamicDLFU(0, 1), 1);
}

TEST(SelectionPredicates, BlackMateInOne) {
  TOwnedChessboard backRank = FENPosition("4k3/8/8/8/8/8/5PPP/r5K1 b - -", 10);
  EXPECT_TRUE(backRank->HasBlackMateInOne());
  TOwnedChessboard none = FENPosition("4k3/8/8/8/8/8/5PPP/r5K1 b - -", 10);
  TChessboard& escaped = PlayVariantLine(*none, {"a1a2"});
  EXPECT_FALSE(PlayVariantLine(escaped, {"g2g3"}).HasBlackMateInOne());
}

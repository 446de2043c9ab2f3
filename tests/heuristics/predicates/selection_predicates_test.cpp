#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Position tests of the special-heuristics selection and the drivers' switch
// from keeping the black king on the edge to asserting it surrounded.

TEST(SelectionPredicates, EdgeHeuristicSwitchNeedsQueenAndBishop) {
  TOwnedChessboard queens = FENPosition("7k/8/8/8/8/8/8/1QQ1K3 w - -", 9);
  queens->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE;
  queens->m_pSearchData->m_bKeepKingStrict = 1;
  const uint32_t params = queens->m_HeurParams;
  EXPECT_FALSE(queens->SwitchEdgeHeuristicToKingSurrounded());
  EXPECT_EQ(queens->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE);
  EXPECT_EQ(queens->m_HeurParams, params);

  TOwnedChessboard pair = FENPosition("7k/8/8/8/8/8/8/1QB1K3 w - -", 9);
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
  TOwnedChessboard backRank = FENPosition("4k3/8/8/8/8/8/r4PPP/6K1 b - -", 10);
  EXPECT_TRUE(backRank->HasBlackMateInOne());
  TOwnedChessboard none = FENPosition("4k3/8/8/8/8/8/r4PPP/6K1 b - -", 10);
  TChessboard& escaped = PlayVariantLine(*none, {"a2a3"});
  EXPECT_FALSE(PlayVariantLine(escaped, {"g2g3"}).HasBlackMateInOne());
}

// Each row is decided by one step of the test, in the order the steps run.
TEST(SelectionPredicates, BlackKingHeldOnEdge) {
  struct TCase {
    const char* fen;
    bool held;
    const char* why;
  } cases[] = {
      {"4k3/8/8/6N1/8/B7/8/3Q2K1 w - -", true, "queen, bishop and knight leave no flight"},
      {"4k3/8/8/8/8/B7/8/6KQ w - -", false, "three flights left"},
      {"8/8/8/k2N4/p7/2N5/8/R3K3 w - -", true, "the rook behind the pawn is not the key figure"},
      {"k7/8/8/8/8/8/8/1R2K1N1 w - -", false, "two officers without a queen"},
      {"4k3/3p1p2/6N1/Q7/8/8/8/4K3 w - -", true, "e7 is free of black figures"},
      {"4k3/3ppp2/6N1/Q7/8/8/8/4K3 w - -", false, "every inner neighbour black"},
      {"7k/5K2/5N2/8/Q7/8/8/8 w - -", true, "no black queen"},
      {"7k/5K2/5N2/8/Q7/8/8/1q6 w - -", false, "a black queen, the kings two apart, the corner"},
      {"8/8/8/2K5/k7/3Q4/8/1N6 w - -", true, "no black queen"},
      {"8/8/8/2K5/k7/3Q4/8/1N5q w - -", false, "the white king in front on the c-file"},
      {"4k3/8/8/6N1/8/B7/7R/3Q2K1 w - -", false, "two heavy figures against less material"},
      {"k7/8/2N5/8/8/8/5B2/1R2K1N1 w - -", false, "the corner, four officers, the rook fencing"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 13);
    EXPECT_EQ(position->IsBlackKingHeldOnEdge(), c.held) << c.fen << ": " << c.why;
  }
  // The key white rook on the king's edge file, or the material class flag
  // without queen and minor figure, decides first.
  TOwnedChessboard key = FENPosition("8/8/8/k2N4/p7/2N5/8/R3K3 w - -", 13);
  key->m_SpecialHeuristics |= SH_KEYWHITEFIGURE;
  key->m_pSearchData->m_sqKeyWhiteFigure = TSquare(SquareOf("a1"));
  EXPECT_FALSE(key->IsBlackKingHeldOnEdge()) << "the key rook on the a-file";
  key->m_pSearchData->m_sqKeyWhiteFigure = TSquare(SquareOf("c3"));
  EXPECT_TRUE(key->IsBlackKingHeldOnEdge()) << "the key figure a knight";
  TOwnedChessboard flagged = FENPosition("8/8/8/k2N4/p7/2N5/8/R3K3 w - -", 13);
  flagged->m_wFlags |= F_QUICK_SEARCH_DEEPER;
  EXPECT_FALSE(flagged->IsBlackKingHeldOnEdge()) << "the class flag without a queen";
}

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The selection's analyses of a root position: a black bishop sealed in by
// locked pawns, and the custom relaxation limit of the forced-mate run.

namespace {

struct TSealedWalk {
  bool sealed;
  TSquareSet locked{};
  TSquareList64 region{};
};

TSealedWalk WalkFrom(const char* figures, const char* bishop) {
  const TChessboard position = MakePosition(figures);
  TSealedWalk walk{};
  TSquare path[64];
  const int square = SquareOf(bishop);
  walk.sealed = TChessboard::CollectSealedDiagonalRegion(position.m_Board, FileOf(square), RankOf(square), path, 0,
                                                         walk.locked, walk.region);
  return walk;
}

}  // namespace

TEST(SelectionAnalyses, SealedBishopRegion) {
  const TSealedWalk corner = WalkFrom("Ka1 kd8 bh8 pg7 Pg6", "h8");
  EXPECT_TRUE(corner.sealed);
  ASSERT_EQ(corner.locked.m_nCount, 1);
  EXPECT_EQ(corner.locked.m_aSquares[0], SquareOf("g7"));
  ASSERT_EQ(corner.region.m_nCount, 1);
  EXPECT_EQ(corner.region.m_aSquares[0], SquareOf("h8"));
  // A white figure beside the white pawn could break the lock.
  EXPECT_FALSE(WalkFrom("Ka1 kd8 bh8 pg7 Pg6 Nf6", "h8").sealed);
  // An empty square with a figure beside it on its rank lets figures through.
  EXPECT_FALSE(WalkFrom("Ka1 kd8 bh8 pf7", "h8").sealed);
}

TEST(SelectionAnalyses, CustomRelaxationLimit) {
  // The edge case: the king held on the edge by a rook, the kings close.
  TOwnedChessboard edge = FENPosition("7k/8/5K2/8/8/8/8/R7 w - -", 21);
  edge->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
  TSearchData& data = *edge->m_pSearchData;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
  data.m_nFFMRelaxCount = 2;
  EXPECT_EQ(edge->ChooseCustomForcedMateRelaxation(), 1);
  EXPECT_EQ(data.m_bFFMCycleTwice, 1);
  EXPECT_EQ(data.m_nFFMCustomRelaxCount, 2);

  // Black queen checks and promoted figures held, but two black pawns on
  // the second rank only: nothing changes.
  const TSpecialHeuristics promotions = SH_FINDFORCEDMATE | SH_DONTLETBLACKQUEENCHECKTWICE | SH_DONTLETPROMOTEDQUEENMOVE;
  TOwnedChessboard two = FENPosition("7k/8/6K1/8/8/8/pp6/2R5 w - -", 21);
  two->m_SpecialHeuristics = promotions;
  EXPECT_EQ(two->ChooseCustomForcedMateRelaxation(), 0);
  EXPECT_EQ(two->m_pSearchData->m_bFFMCycleTwice, 0);
  // Three of them, no decisive white pawn, no queen, a king with one flight.
  TOwnedChessboard three = FENPosition("7k/8/6K1/8/8/8/ppp5/3R4 w - -", 21);
  three->m_SpecialHeuristics = promotions;
  three->m_pSearchData->m_nFFMRelaxCount = 1;
  EXPECT_EQ(three->ChooseCustomForcedMateRelaxation(), 1);
  EXPECT_EQ(three->m_pSearchData->m_nFFMCustomRelaxCount, 1);
}

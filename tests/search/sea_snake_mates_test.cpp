#include <gtest/gtest.h>

#include "board/search_data.h"
#include "support/positions.h"

// Mate tests of the sea-snake candidate stages.

TEST(MateOrSafeQueenPromotion, APromotedQueenBesideTheKingCountsOnlyWhenDefended) {
  struct Case {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"8/6Pk/8/8/8/8/8/K7 w - -", false, "g8=Q+ Kxg8, and every other move lets the king take g7"},
      {"8/4N1Pk/8/8/8/8/8/K7 w - -", true, "the knight e7 guards g8"},
  };
  for (const auto& c : cases)
    for (uint16_t plies : {1, 3, 5}) {
      TOwnedChessboard position = FENPosition(c.fen, plies);
      const bool found = plies == 1 ? position->HasMateOrSafeQueenPromotion<1>()
                         : plies == 3 ? position->HasMateOrSafeQueenPromotion<2>()
                                      : position->HasMateOrSafeQueenPromotion<3>();
      EXPECT_EQ(found, c.expected) << c.why << " at " << plies << " plies";
    }
}

TEST(MateOrSafeQueenPromotion, AQueenAttackedByAPinnedRookIsSafe) {
  // b7xc8=Q (b8 is blocked): the rook c4 covers c8 unless the rook a4 pins it to the king g4.
  TOwnedChessboard attacked = FENPosition("1bn5/1P6/8/8/2r3k1/8/8/7K w - -", 1);
  EXPECT_FALSE(attacked->HasMateOrSafeQueenPromotion<1>());
  TOwnedChessboard pinned = FENPosition("1bn5/1P6/8/8/R1r3k1/8/8/7K w - -", 1);
  EXPECT_TRUE(pinned->HasMateOrSafeQueenPromotion<1>());
}

TEST(PawnZoneBelowSquare, RankZeroLooksOnlyAtTheWhiteKing) {
  TOwnedChessboard near = FENPosition("7k/8/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_FALSE(near->IsZoneBelowSquareClear2(3, 0));
  TOwnedChessboard far = FENPosition("7k/8/8/8/8/3K4/2P5/8 w - -", 9);
  EXPECT_TRUE(far->IsZoneBelowSquareClear2(3, 0)) << "the king d3 is two steps away; the pawn c2 does not count";
}

TEST(PawnZoneBelowSquare, TheTwinIgnoresPinnedBlackBlockers) {
  // The knight d3 is pinned by the bishop e2 to the king a6.
  TOwnedChessboard position = FENPosition("8/8/k7/8/8/3n4/4B3/7K w - -", 9);
  EXPECT_FALSE(position->IsZoneBelowSquareClear(3, 4));
  EXPECT_TRUE(position->IsZoneBelowSquareClear2(3, 4));
}

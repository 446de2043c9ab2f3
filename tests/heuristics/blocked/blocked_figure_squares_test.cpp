#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The square lists of blocked figures, the white figures a figure controls,
// the knight's jump test and the heavy-figure line test of the selection.

namespace {

TSquare Sq(const char* name) { return TSquare(SquareOf(name)); }

}  // namespace

TEST(BlockedFigureSquares, FixedFiguresAndStuckPawns) {
  // a2: second rank, always fixed; b4 with b2, b3 not fixed: passed over;
  // h2, h3: a file fixed from below; the white queen never counts. The
  // knight g5 guards h3, so neither h3 nor h2 below it is stuck.
  TOwnedChessboard position = FENPosition("4k3/8/8/6n1/1p6/7p/p6p/Q3K3 w - -");
  TSquareList64 fixed, stuck;
  position->SplitFigureAndBlackPawnSquareLists(fixed, stuck);
  EXPECT_TRUE(fixed.Contains(Sq("a2")));
  EXPECT_TRUE(fixed.Contains(Sq("h2")));
  EXPECT_TRUE(fixed.Contains(Sq("h3")));
  EXPECT_TRUE(fixed.Contains(Sq("e1")));
  EXPECT_TRUE(fixed.Contains(Sq("g5")));
  EXPECT_FALSE(fixed.Contains(Sq("b4"))) << "the square below is empty";
  EXPECT_FALSE(fixed.Contains(Sq("a1"))) << "the white queen";
  EXPECT_EQ(fixed.m_nCount, 5);
  ASSERT_EQ(stuck.m_nCount, 1);
  EXPECT_EQ(stuck.m_aSquares[0], Sq("a2"));
}

TEST(BlockedFigureSquares, GuardThroughAPawnChain) {
  // e4 is guarded by the pawn d5, which the pawn c6 guards, which the knight
  // a7 guards: a chain.
  TOwnedChessboard chain = FENPosition("4k3/n7/2p5/3p4/8/8/8/4K3 w - -");
  EXPECT_TRUE(chain->IsSquareGuardedByBlackOfficerChain(FileOf(Sq("e4")), RankOf(Sq("e4"))));
  TOwnedChessboard bare = FENPosition("4k3/8/2p5/3p4/8/8/8/4K3 w - -");
  EXPECT_FALSE(bare->IsSquareGuardedByBlackOfficerChain(FileOf(Sq("e4")), RankOf(Sq("e4"))));
}

TEST(BlockedFigureSquares, WhiteFiguresControlledByAFigure) {
  // The black rook d5 sees the white knight d2; its own pawn e5 shuts the
  // rank toward the bishop g5.
  TOwnedChessboard position = FENPosition("4k3/8/8/3rp1B1/8/8/3N4/4K3 w - -");
  uint8_t list[8];
  ASSERT_EQ(position->ListWhiteFiguresControlledBy(SquareOf("d5"), list), 1);
  EXPECT_EQ(list[0], SquareOf("d2"));
  // A white knight pinned by a black rook is marked for every capture.
  TOwnedChessboard pinned = FENPosition("4r1k1/8/8/8/3B4/8/4N3/4K3 w - -");
  ASSERT_EQ(pinned->ListWhiteFiguresControlledBy(SquareOf("e2"), list), 1);
  EXPECT_EQ(list[0], SquareOf("d4") + ATTACKER_PINNED);
}

TEST(BlockedFigureSquares, KnightJumpAndHeavyLines) {
  TOwnedChessboard free = FENPosition("4k3/8/8/8/8/8/4N3/4K3 w - -");
  EXPECT_TRUE(free->CanWhiteKnightJumpTo(FileOf(Sq("f4")), RankOf(Sq("f4"))));
  TOwnedChessboard pinned = FENPosition("4r1k1/8/8/8/8/8/4N3/4K3 w - -");
  EXPECT_FALSE(pinned->CanWhiteKnightJumpTo(FileOf(Sq("f4")), RankOf(Sq("f4"))));

  EXPECT_TRUE(FENPosition("8/8/8/k7/8/8/8/2R1K3 w - -")->TestWhiteHeavyFigureLinesToBlackKing());
  EXPECT_FALSE(FENPosition("8/8/8/k7/8/2p5/8/2R1K3 w - -")->TestWhiteHeavyFigureLinesToBlackKing());
  EXPECT_TRUE(FENPosition("8/8/8/k7/P7/Q7/8/4K3 w - -")->TestWhiteHeavyFigureLinesToBlackKing())
      << "the queen two ranks below on the king's file, behind a pawn";
  EXPECT_FALSE(FENPosition("8/8/8/k7/8/8/8/4K2B w - -")->TestWhiteHeavyFigureLinesToBlackKing());
}

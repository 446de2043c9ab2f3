#include <gtest/gtest.h>

#include "support/positions.h"

namespace {

// White to move: the first 7th-rank pawn whose promotion passes, 0 for none;
// the position comes back unchanged.
TEST(SeventhRankPromotion, FirstPawnThatPromotesSafely) {
  struct Case {
    const char* fen;
    const char* pawn;  // nullptr: none
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", nullptr, "no pawn on the 7th rank"},
      {"4k3/1P4P1/8/8/8/8/8/K7 w - - 0 1", "b7", "both pass: the first in square order"},
      {"8/Pk6/8/8/8/8/8/R3K3 w - - 0 1", "a7", "the king guards a8, but the rook behind the pawn holds it"},
      {"r1r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1", nullptr, "push and both captures land on guarded squares"},
      {"br5k/P1Pn4/8/8/8/8/8/6K1 w - - 0 1", "a7", "axb8 is covered by the c7 pawn against one knight"},
      {"br5k/P1Pn4/n7/8/8/8/8/6K1 w - - 0 1", nullptr, "two knights on b8 outnumber the covering pawn"},
      {"4r2k/1P6/8/8/8/3n4/8/4K3 w - - 0 1", nullptr, "double check"},
      {"1r5k/P7/8/8/8/8/8/K7 w - - 0 1", "a7", "in check from b8: axb8 takes the checker"},
      {"q1n4k/1P6/8/8/8/8/8/7K w - - 0 1", "b7", "pinned on the long diagonal, it may take the pinner"},
      {"q1n4k/1P6/8/8/8/8/r7/7K w - - 0 1", nullptr, "the pinner guarded: the push and bxc8 leave the line"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TChessboard before = PlainCopyOf(*position);
    const int expected = c.pawn ? SquareOf(c.pawn) : 0;
    EXPECT_EQ(position->CanWhitePromoteSeventhRankPawn(), expected) << c.fen << ": " << c.why;
    EXPECT_TRUE(HasSameRecord(before, *position)) << c.fen;
  }
}

// The uncovered form counts a capture only onto a square Black cannot take.
TEST(SeventhRankPromotion, UncoveredFormLeavesOutTheSecondPawnsCover) {
  TOwnedChessboard covered = FENPosition("br5k/P1Pn4/8/8/8/8/8/6K1 w - - 0 1");
  EXPECT_EQ(covered->CanWhitePromoteSeventhRankPawn(TChessboard::TPromotionForm::UNCOVERED), 0)
      << "axb8 and cxb8 are only covered, c8 is guarded";
  TOwnedChessboard safe = FENPosition("4k3/1P4P1/8/8/8/8/8/K7 w - - 0 1");
  EXPECT_EQ(safe->CanWhitePromoteSeventhRankPawn(TChessboard::TPromotionForm::UNCOVERED), SquareOf("b7"));
}

TEST(SeventhRankPromotion, AfterCheckFromAfarThePushCounts) {
  // The rook on h1 checks the king on a1; the black king on d3 is far from c7.
  TOwnedChessboard position = FENPosition("8/2P5/8/8/8/3k4/8/K6r w - - 0 1");
  EXPECT_EQ(position->CanWhitePromoteSeventhRankPawn(), 0) << "in check only the capture of the checker";
  EXPECT_EQ(position->CanWhitePromoteSeventhRankPawnAfterCheck(), SquareOf("c7"));
}

}  // namespace

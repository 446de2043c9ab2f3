#include <gtest/gtest.h>

#include "support/positions.h"

namespace {

TEST(ScreeningGuards, WhiteGuardsASquareInOneMove) {
  struct Case {
    const char* fen;
    const char* target;
    bool guarded;
  } cases[] = {
      // A pawn on the 7th rank guards even a low square through its promotion.
      {"8/1P5k/8/8/8/8/8/K7 w - - 0 1", "h2", true},
      {"8/1P5k/3p4/8/8/8/8/K7 w - - 0 1", "h2", false},
      // A rook already guarding along a clear file does not count; taking a
      // lone black blocker does.
      {"1k6/8/8/8/8/8/8/R6K w - - 0 1", "a5", false},
      {"k7/8/8/8/8/p7/8/R6K w - - 0 1", "a5", true},
      // Off the line the rook turns a corner.
      {"k7/8/8/8/8/8/8/1R5K w - - 0 1", "f2", true},
      // A bishop already on a clear diagonal counts.
      {"k7/8/8/8/8/2B5/8/7K w - - 0 1", "e5", true},
      // A knight a jump from the target does not count; one with a move to
      // another square a jump from it does.
      {"k7/8/8/8/8/3N4/8/7K w - - 0 1", "e5", false},
      {"k7/8/8/8/8/8/8/4N2K w - - 0 1", "e5", true},
      // The king is never a guard.
      {"k7/8/8/8/8/8/8/K7 w - - 0 1", "b2", false},
      // A bishop in front of its rook uncovers the file by a free diagonal
      // step; with every diagonal neighbour White's own it cannot.
      {"k7/8/8/8/8/4B3/8/4R2K w - - 0 1", "e6", true},
      {"k7/8/8/8/3N1N2/4B3/3P1P2/4R2K w - - 0 1", "e6", false},
      // A pinned knight stays; the pawn ahead of its king on the file still
      // guards by its push.
      {"k3r3/8/8/8/8/8/4N3/4K3 w - - 0 1", "f5", false},
      {"k3r3/8/8/8/8/8/4P3/4K3 w - - 0 1", "d4", true},
      // In check a move onto the target needs another white guard of it.
      {"k3r3/8/8/8/8/8/8/2B1K3 w - - 0 1", "e3", false},
      {"k3r3/8/8/8/8/8/6N1/2B1K3 w - - 0 1", "e3", true},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TChessboard before = PlainCopyOf(*position);
    const int target = SquareOf(c.target);
    EXPECT_EQ(position->CanWhiteGuardSquareInOneMove(FileOf(target), RankOf(target)), c.guarded) << c.fen << " " << c.target;
    EXPECT_TRUE(HasSameRecord(before, *position)) << c.fen;
  }
}

TEST(ScreeningGuards, WhiteMovesToASquareWithCheck) {
  struct Case {
    const char* fen;
    const char* target;
    bool check;
  } cases[] = {
      {"n6k/8/8/8/8/8/8/R6K w - - 0 1", "a8", true},
      {"n7/7k/8/8/8/8/8/R6K w - - 0 1", "a8", false},
      // Taking on d8 checks f7 only as a knight.
      {"3r4/4Pk2/8/8/8/8/8/K7 w - - 0 1", "d8", true},
      {"3r4/4P3/6k1/8/8/8/8/K7 w - - 0 1", "d8", false},
      // In check by a figure elsewhere nothing counts, even a checking move.
      {"4r2k/8/8/8/8/8/8/R3K3 w - - 0 1", "a8", false},
      // Out of a double check only a king step off the line of its rook to a
      // square Black does not hold.
      {"8/8/8/8/1b6/3n4/8/k3K2R w - - 0 1", "e2", true},
      {"8/8/8/8/1b6/3n4/8/k3K2R w - - 0 1", "f2", false},
      {"8/8/8/8/1b6/3n4/8/k3K2R w - - 0 1", "f1", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->CanWhiteMoveToSquareWithCheck(SquareOf(c.target)), c.check) << c.fen << " " << c.target;
    EXPECT_TRUE(HasSameRecord(before, *position)) << c.fen;
  }
}

}  // namespace

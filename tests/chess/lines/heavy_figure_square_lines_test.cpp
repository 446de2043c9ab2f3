#include <gtest/gtest.h>

#include "support/positions.h"

// Line tests of White's heavy figures toward a square.

namespace {

TEST(HeavyFigureLines, QueenBeforeRookAlongOpenLines) {
  struct TCase {
    const char* fen;
    const char* square;
    int result;
  };
  const TCase cases[] = {
      {"1k6/8/8/8/8/8/8/Q2R3K w - - 0 1", "d4", 2},    // both bear on d4
      {"k7/8/8/8/8/8/8/3R3K w - - 0 1", "d8", 1},
      {"k7/8/8/3p4/8/8/8/3R3K w - - 0 1", "d8", 0},   // the pawn shuts the file
      {"k7/8/8/8/8/8/8/B6K w - - 0 1", "h8", 0},      // a bishop is no heavy figure
      {"4r2k/8/8/8/8/8/4Q3/4K3 w - - 0 1", "e6", 2},  // pinned, but along its pin line
      {"4r2k/8/8/8/8/8/4Q3/4K3 w - - 0 1", "a6", 0},  // pinned off its line
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->CanWhiteHeavyFigureReachSquareLine(SquareOf(c.square)), c.result) << c.fen << " " << c.square;
  }
}

TEST(HeavyFigureLines, SoleQueenChecksAndHitsTheSquare) {
  struct TCase {
    const char* fen;
    const char* square;
    bool bAttacks;  // the open form
    bool bWins;     // the form that also wants the figure undefended
  };
  const TCase cases[] = {
      {"4k3/8/8/8/r7/8/8/3Q3K w - - 0 1", "a4", true, true},       // Qxa4+ at once
      {"4k3/8/8/2n5/r7/8/8/3Q3K w - - 0 1", "a4", false, false},   // the knight takes back
      {"4k3/8/8/8/7b/8/8/3Q3K w - - 0 1", "h4", true, true},       // Qa4+ and Qxh4
      {"4k3/8/8/6p1/7b/8/8/3Q3K w - - 0 1", "h4", true, false},    // the bishop is defended
      {"4k3/8/8/8/7b/8/8/3Q1Q1K w - - 0 1", "h4", false, false},    // two queens
      {"4k3/8/4b3/8/8/8/8/3Q3K w - - 0 1", "e6", false, false},    // no safe check sees e6
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->CanSoleWhiteQueenAttackKingLineAndSquare(square % 8, square / 8), c.bAttacks) << c.fen;
    EXPECT_EQ(position->CanWhiteQueenWinFigureByCheck(square % 8, square / 8), c.bWins) << c.fen;
  }
}

}  // namespace

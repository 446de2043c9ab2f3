#include <gtest/gtest.h>

#include "support/positions.h"

// Loose white figures on the white king's lines, and forks around a square.

namespace {

TEST(KingLineAndForkTests, LooseFigureOnTheWhiteKingsLine) {
  struct TCase {
    const char* fen;
    int result;
  };
  const TCase cases[] = {
      {"7k/r7/8/8/8/4N3/8/4K3 w - - 0 1", 1},   // Re7 will pin the knight
      {"7k/r7/8/8/8/4N3/3P4/4K3 w - - 0 1", 0}, // the pawn defends it
      {"7k/r7/8/8/8/8/4N3/4K3 w - - 0 1", 0},   // the king covers it
      {"7k/b7/8/8/8/4N3/8/4K3 w - - 0 1", 0},   // no black rook or queen
      {"7k/8/8/8/8/4N3/r7/4K3 w - - 0 1", 0},   // the rook cannot get behind it
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->TestWhiteFiguresOnWhiteKingLines(), c.result) << c.fen;
  }
}

TEST(KingLineAndForkTests, KnightForkAroundASquare) {
  struct TCase {
    const char* fen;
    int result;
  };
  const TCase cases[] = {
      {"7k/4n3/2N5/8/8/8/8/K7 w - - 0 1", 3},    // Black's only officer, loose
      {"7k/4r3/2N5/8/8/8/7r/K7 w - - 0 1", 2},   // one of two rooks
      {"5b1k/4n3/2N5/8/8/8/8/K7 w - - 0 1", 0},  // the bishop takes back
      {"7k/3p4/8/8/8/8/8/K2R4 w - - 0 1", 1},    // a pawn on the d-file only
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->TestKnightForkFromSquare(SquareOf("d5")), c.result) << c.fen;
  }
}

}  // namespace

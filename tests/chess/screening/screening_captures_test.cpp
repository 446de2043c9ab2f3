#include <gtest/gtest.h>

#include "support/positions.h"

namespace {

// White to move takes on the square at once; in check only a capture that
// answers the check counts.
TEST(ScreeningCaptures, WhiteCapturesFigureOn) {
  struct Case {
    const char* fen;
    const char* square;
    bool bCaptures;
  } cases[] = {
      {"4k3/8/8/8/8/1N6/8/r3K3 w - - 0 1", "a1", true},     // the checking rook, by the knight
      {"4k3/8/8/8/8/1N1n4/8/r3K3 w - - 0 1", "a1", false},  // double check: only the king may take
      {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "d2", true},      // the king takes an unguarded rook
      {"4k3/8/8/8/8/8/3r4/3rK3 w - - 0 1", "d2", false},    // guarded from d1, and the check is d1's
      {"4k3/8/8/8/8/1N6/8/r3K2q w - - 0 1", "a1", false},   // two checkers: the knight does not help
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->CanWhiteCaptureFigureOn(SquareOf(c.square)), c.bCaptures) << c.fen << " " << c.square;
  }
}

TEST(ScreeningCaptures, WhiteKingFlightsCountWithTheKingLifted) {
  // The rook on a1 checks the king on g1: h1 behind it is no flight.
  TOwnedChessboard checked = FENPosition("6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1");
  EXPECT_EQ(checked->CountWhiteKingFlightSquares(), 0);
  TOwnedChessboard free = FENPosition("6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1");
  EXPECT_EQ(free->CountWhiteKingFlightSquares(), 2);
}

}  // namespace

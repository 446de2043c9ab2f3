#include <gtest/gtest.h>

#include "support/positions.h"

// The double check that leaves the black king fewer than three flights.

namespace {

TEST(DoubleCheckResource, DoubleCheckByTheMaskingFigure) {
  struct TCase {
    const char* fen;
    bool bResource;
  };
  const TCase cases[] = {
      // The knight on e4 masks the rook: Nd6 or Nf6 is double check, but the
      // king keeps three flights either way.
      {"4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1", false},
      // Its own pawns on d7 and f7 leave it d8 and f8 after Nd6.
      {"4k3/3p1p2/8/8/4N3/8/8/K3R3 w - - 0 1", true},
      // The same with a queen behind the knight.
      {"4k3/3p1p2/8/8/4N3/8/8/K3Q3 w - - 0 1", true},
      // White in double check tries nothing.
      {"4k3/3p1p2/8/r7/4N3/1n6/8/K3R3 w - - 0 1", false},
      // A black figure between rook and king masks nothing for White.
      {"4k3/3p1p2/8/8/4n3/8/8/K3R3 w - - 0 1", false},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->HasWhiteDoubleCheckLeavingFewFlights(), c.bResource) << c.fen;
  }
}

}  // namespace

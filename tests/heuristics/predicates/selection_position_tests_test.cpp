#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The black-camp tests of the special-heuristics selection: frozen black
// pawns under a white bishop, the corner escape square, the fortified king.

TEST(SelectionPositionTests, BlackPawnsFrozenUnderWhiteBishop) {
  // The bishop d1 guards b3, f3 and h5, the squares in front of the three
  // pawns; Black has nothing but pawn pushes into the bishop's guard.
  const char* frozen = "k7/8/7p/8/1p3p2/8/8/3B3K w - -";
  EXPECT_TRUE(FENPosition(frozen, 17)->AreBlackPawnsFrozenUnderWhiteBishop());
  EXPECT_FALSE(FENPosition(frozen, 15)->AreBlackPawnsFrozenUnderWhiteBishop()) << "too few plies left";
  EXPECT_FALSE(FENPosition("k7/8/7p/8/1p3p2/6N1/8/3B3K w - -", 17)->AreBlackPawnsFrozenUnderWhiteBishop())
      << "the pawn f4 can take the knight";
  EXPECT_FALSE(FENPosition("k3n3/8/7p/8/1p3p2/8/8/3B3K w - -", 17)->AreBlackPawnsFrozenUnderWhiteBishop())
      << "the black knight has safe moves";
  EXPECT_FALSE(FENPosition("k7/8/7p/8/1p3p2/8/8/3N3K w - -", 17)->AreBlackPawnsFrozenUnderWhiteBishop())
      << "no white bishop";
}

TEST(SelectionPositionTests, BlackFigureGoodMove) {
  EXPECT_FALSE(FENPosition("k7/8/7p/8/1p3p2/8/8/3B3K w - -", 17)->HasGoodBlackFigureMove())
      << "every push walks into the bishop's guard";
  EXPECT_TRUE(FENPosition("k7/8/8/8/1p6/8/8/3N3K w - -", 17)->HasGoodBlackFigureMove());
}

TEST(SelectionPositionTests, CornerEscapeSquare) {
  struct Case {
    const char* fen;
    bool bFree;
  } cases[] = {
      {"8/8/8/8/8/8/8/k5K1 w - -", true},    // a1, b2 empty and unguarded
      {"8/8/8/8/8/8/8/3k2K1 w - -", false},  // d1 is no corner region
      {"8/8/8/8/8/8/8/k1B3K1 w - -", false}, // the bishop c1 guards b2
      {"8/8/8/8/8/8/1p6/k5K1 w - -", false}, // b2 occupied
      {"7k/8/8/8/8/8/8/6K1 w - -", true},    // h8: g7
      {"8/8/8/8/8/8/1k6/6K1 w - -", false},  // b2 is off the edge
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->IsCornerEscapeSquareFree(), c.bFree) << c.fen;
}

TEST(SelectionPositionTests, BlackKingFortified) {
  struct Case {
    const char* fen;
    bool bFortified;
  } cases[] = {
      // The crowded corner of the starting position.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", true},
      // Few squares filled, but held guards c4, e6 and outer figures b7, f3 on all four sides.
      {"r6r/1p6/4p3/3k4/2p5/5p2/p6p/4K2n w - -", true},
      // Two white rooks outnumber the king's guard of c4: one held guard is not enough.
      {"r6r/1p6/4p3/3k4/R1p5/5p2/p6p/2R1K2n w - -", false},
      // Nine black figures, none near the king.
      {"rnbq1bnr/pp6/8/8/3k4/8/8/4K3 w - -", false},
      // Seven black figures are never a fortress.
      {"rnbqkbnr/8/8/8/8/8/8/4K3 w - -", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FENPosition(c.fen)->IsBlackKingFortified(), c.bFortified) << c.fen;
}

/*
 * Checks queries about pawn walls, black mobility and white forces near the black king against
 * known answers on positions built from FEN strings. The table tests set up a new position for
 * each row, so no row sees what an earlier one left behind.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// The position tests by which the relaxation of the special heuristics
// decides its steps.

TEST(RelaxationPositionTests, QueenAgainstPawnWall) {
  struct TCase {
    const char* m_szFen;
    // Not a truth value: 255 and 1 both mean that the pattern is there and differ in the rank of
    // the black king, so a caller that only tests for nonzero loses that difference.
    uint8_t m_nExpected;
    const char* m_szWhy;
  };
  const TCase cases[] = {
      {"3Q4/8/8/5p1p/6k1/1p4p1/p5P1/K7 w - -", 255, "the black king on the fourth rank"},
      {"3Q4/8/5p1p/6k1/6p1/1p4P1/p7/K7 w - -", 1, "the black king on the fifth rank"},
      {"3Q4/8/8/5p1p/6k1/6p1/p5P1/K7 w - -", 0, "the pawn in front of the white king is not guarded"},
      {"3Q4/8/8/5p1p/6k1/1p3pp1/p5P1/K7 w - -", 0, "a fourth black pawn next to the king"},
      {"3Q4/8/8/5p1p/6k1/1p4p1/p5P1/K6R w - -", 0, "White has a rook besides the queen"},
      {"3Q4/8/8/5p1p/6k1/1p4p1/p5P1/K3n3 w - -", 0, "a black knight can move"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 9);
    EXPECT_EQ(position->IsQueenAgainstPawnWallPattern(), c.m_nExpected) << c.m_szWhy;
  }
}

TEST(RelaxationPositionTests, BlackMobility) {
  struct TCase {
    const char* m_szFen;
    uint8_t m_nNonPawns;
    bool m_bAnyMobile;
    const char* m_szWhy;
  };
  const TCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 2, true, "the count stops above one"},
      {"7k/p7/8/8/8/8/8/K7 w - -", 1, true, "pawns are not counted, the king is"},
      {"7k/5Q2/8/8/8/p7/8/K7 b - -", 0, true, "only the pawn can move"},
      {"7k/5Q2/8/8/8/8/p7/K7 b - -", 0, false, "nothing can move"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 10);
    // Taken before the first query, so that a change left behind by either of the two shows in the
    // comparison at the end.
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->CountMovableBlackNonPawns(), c.m_nNonPawns) << c.m_szWhy;
    EXPECT_EQ(position->HasBlackMobileFigure(), c.m_bAnyMobile) << c.m_szWhy;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.m_szWhy;
  }
}

TEST(RelaxationPositionTests, WhiteForcesAgainstTheBlackKing) {
  TOwnedChessboard near = FENPosition("7k/8/8/3N4/3Q4/8/P7/K6R w - -", 9);
  EXPECT_EQ(near->CountWhiteFiguresNearBlackKing(), 2) << "knight and queen four squares away; rook, king, pawn not";
  EXPECT_FALSE(near->IsQueenAndKnightsAgainstEdgeKing()) << "rook and pawn besides";

  // The white force is the same in both lines; moving the black king from h8 to f6 is what turns
  // the answer.
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/KQN5 w - -", 9)->IsQueenAndKnightsAgainstEdgeKing());
  EXPECT_FALSE(FENPosition("8/8/5k2/8/8/8/8/KQN5 w - -", 9)->IsQueenAndKnightsAgainstEdgeKing()) << "off the edge";

  EXPECT_TRUE(FENPosition("7k/1P6/8/8/8/8/8/KQ6 w - -", 9)->HasLoneQueenUnstoppablePawn());
  EXPECT_FALSE(FENPosition("7k/1P6/8/8/8/8/8/KQR5 w - -", 9)->HasLoneQueenUnstoppablePawn()) << "not a lone queen";
}

/*
 * Checks four judgements about a bishop's squares on small FEN positions: whether closed diagonals
 * shut it in, whether one square is closed to it, whether it can reach the box around the black
 * king, and whether it has a useful first step. All but the single-square test run through tables
 * of cases, whose reason text is printed when an answer differs.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// The bishop tests of queen-and-bishop endings: shut in by closed diagonals,
// reaching the box around the black king, a useful first step.

namespace {

// The expected value is the answer of whichever method the table is for, so true means a trapped
// bishop in the first table but a successful one in the other two.
struct TBishopCase {
  const char* m_szFen;
  const char* m_szBishop;
  bool m_bExpected;
  const char* m_szWhy;
};

}  // namespace

// Several rows differ from a neighbour by a figure or two, which isolates the rule. Without the
// pawn on d4, for example, c3 is no longer guarded and the bishop gets out by taking it.
TEST(BishopEndings, ShutInByClosedDiagonals) {
  const TBishopCase cases[] = {
      {"7k/8/8/8/8/1p6/1P6/B6K w - -", "a1", true, "the pawn in front of the bishop is blocked"},
      {"7k/8/8/8/8/1pn5/1P6/B6K w - -", "a1", false, "the pawn can take, so it may leave the diagonal"},
      {"7k/8/8/8/3p4/2p5/8/B6K w - -", "a1", true, "b2 is guarded and c3 is a guarded pawn"},
      {"7k/8/8/8/8/2p5/8/B6K w - -", "a1", false, "the pawn on c3 is loose"},
      {"7k/8/8/8/8/8/8/3B3K w - -", "d1", false, "an open board"},
      {"7k/8/8/8/p7/P1p5/2P5/1B5K w - -", "b1", true, "a2 leads along the edge to a closed a3"},
      {"7k/8/8/8/8/2p5/2P5/1B5K w - -", "b1", false, "a2 and a3 are open: the bishop gets out along the edge"},
  };
  for (const TBishopCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 9);
    // The copy must be taken before the call, since the method tries squares on the record itself
    // and has to leave it as it was.
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->TestLinesAroundSquare(SquareOf(c.m_szBishop)), c.m_bExpected) << c.m_szWhy;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.m_szWhy << ": the trial squares are restored";
  }
}

TEST(BishopEndings, ClosedSquares) {
  TOwnedChessboard position = FENPosition("k7/8/8/4q3/3p4/2p1r3/1PP5/K7 w - -", 9);
  EXPECT_TRUE(position->IsSquareClosedForBishop(2, 1)) << "c2: blocked pawn";
  EXPECT_TRUE(position->IsSquareClosedForBishop(1, 1)) << "b2: a free white pawn on a square c3 guards";
  EXPECT_FALSE(position->IsSquareClosedForBishop(4, 2)) << "e3: a black officer, guarded or not";
  EXPECT_FALSE(position->IsSquareClosedForBishop(3, 2)) << "d3: a pawn straight above does not guard";
  // The queen on e5 covers f6, just as the rook on e3 covers d3, but neither closes the square:
  // only a pawn's guard counts.
  EXPECT_FALSE(position->IsSquareClosedForBishop(5, 5)) << "f6: no pawn above";

  // A pawn pinned to its king along a line off the capture does not guard.
  TOwnedChessboard pinned = FENPosition("8/8/8/8/k1p4R/8/8/K7 w - -", 9);
  // Taking on b3 would open the fourth rank between the rook on h4 and the king on a4. With the
  // rook on h1 the same pawn does guard b3.
  EXPECT_FALSE(pinned->IsSquareClosedForBishop(1, 2));
  TOwnedChessboard free = FENPosition("8/8/8/8/k1p5/8/8/K6R w - -", 9);
  EXPECT_TRUE(free->IsSquareClosedForBishop(1, 2));
}

TEST(BishopEndings, ReachesTheBoxAroundTheBlackKing) {
  // For the king on h8 the box begins at the e-file, so d4 is one file outside it and a7 four.
  const TBishopCase cases[] = {
      {"7k/8/5PBP/5PPP/8/8/8/K7 w - -", "g6", true, "inside the box whatever surrounds it"},
      {"7k/8/8/8/3B4/8/8/K7 b - -", "d4", true, "one file beside the box"},
      {"7k/8/8/8/8/8/8/B6K b - -", "a1", true, "a free diagonal into the box"},
      {"7k/8/8/8/8/2P5/8/B6K w - -", "a1", false, "the only diagonal toward the box is blocked"},
      {"7k/B7/8/8/8/8/8/K7 w - -", "a7", false, "four files away on a rank of the box: no diagonal gets in"},
  };
  for (const TBishopCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 9);
    EXPECT_EQ(position->CanWhiteBishopReachBlackKingZone(SquareOf(c.m_szBishop), position->m_BlackKing.Square()),
              c.m_bExpected)
        << c.m_szWhy;
  }
}

TEST(BishopEndings, UsefulFirstStep) {
  // In the last row d2-e3 stays on the line from c1 to g5 and gets two ranks away from the edge.
  // From b1 the bishop reaches only a2 or c2.
  const TBishopCase cases[] = {
      {"8/8/8/4k3/8/2B5/8/K7 b - -", "c3", true, "d4 is next to the black king"},
      {"7k/8/8/8/8/3B4/8/K7 w - -", "d3", true, "c4 and e4 lie two lines from the edges"},
      {"7k/8/8/8/8/8/1P6/B6K w - -", "a1", false, "the only step is onto an own pawn"},
      {"7k/8/8/8/8/8/8/1B5K w - -", "b1", false, "both steps stay near the edge"},
      {"3r3k/8/8/8/8/3B4/8/3K4 w - -", "d3", false, "pinned on the file: no step leaves it"},
      {"7k/8/8/6b1/8/8/3B4/2K5 w - -", "d2", true, "pinned on a diagonal: stepping along it is allowed"},
  };
  for (const TBishopCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 9);
    EXPECT_EQ(position->HasWhiteBishopApproachToBlackKing(SquareOf(c.m_szBishop)), c.m_bExpected) << c.m_szWhy;
  }
}

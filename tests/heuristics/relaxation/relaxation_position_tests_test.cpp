/*
 * Sets up chess positions from FEN strings, asks the board one question at a time and compares the
 * answer with a known one. The second argument of FENPosition is the number of plies left, on
 * which the test of the blocked figures' net turns. Where a plain copy is kept, the queries run
 * between the copy and HasSameRecord, so a query that leaves a trace in the record fails even with
 * a right answer. Some tests also set heuristic bits, flags or counts by hand, because the answer
 * rests on them as well as on the board.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The position tests by which the relaxation of the special heuristics
// decides its steps.

TEST(RelaxationPositionTests, QueenAgainstPawnWall) {
  struct TCase {
    const char* m_szFen;
    // Three answers are told apart: 0 for no pattern, 1 with the black king on the fifth rank and
    // 255 with it on the fourth, so the value is compared and not just its truth.
    uint8_t m_nExpected;
    const char* m_szWhy;
  };
  // Rows three to six change one thing in the first row: b3 is gone, so nothing guards the a2
  // pawn, or f3 is added, or a rook stands on h1, or a knight on e1. One such change is enough to
  // turn 255 into 0.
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
  // The last two rows differ in the pawn alone. Qf7 takes g8, g7 and h7 from the king; a pawn on
  // a3 can still step to a2, but on a2 it is held by the king on a1.
  const TCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 2, true, "the count stops above one"},
      {"7k/p7/8/8/8/8/8/K7 w - -", 1, true, "pawns are not counted, the king is"},
      {"7k/5Q2/8/8/8/p7/8/K7 b - -", 0, true, "only the pawn can move"},
      {"7k/5Q2/8/8/8/8/p7/K7 b - -", 0, false, "nothing can move"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 10);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->CountMovableBlackNonPawns(), c.m_nNonPawns) << c.m_szWhy;
    EXPECT_EQ(position->HasBlackMobileFigure(), c.m_bAnyMobile) << c.m_szWhy;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.m_szWhy;
  }
}

TEST(RelaxationPositionTests, WhiteForcesAgainstTheBlackKing) {
  // Distance is the larger of the file and rank differences: d5 to h8 is 4 files and 3 ranks, d4
  // to h8 is 4 and 4, so both figures count as four away, while the rook g1 is seven ranks off.
  TOwnedChessboard near = FENPosition("7k/8/8/3Q4/3N4/8/P7/K5R1 w - -", 9);
  EXPECT_EQ(near->CountWhiteFiguresNearBlackKing(), 2) << "knight and queen four squares away; rook, king, pawn not";
  EXPECT_FALSE(near->IsQueenAndKnightsAgainstEdgeKing()) << "rook and pawn besides";

  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/KQN5 w - -", 9)->IsQueenAndKnightsAgainstEdgeKing());
  EXPECT_FALSE(FENPosition("8/8/5k2/8/8/8/8/KQN5 w - -", 9)->IsQueenAndKnightsAgainstEdgeKing()) << "off the edge";

  EXPECT_TRUE(FENPosition("7k/1P6/8/8/8/8/8/KQ6 w - -", 9)->HasLoneQueenUnstoppablePawn());
  EXPECT_FALSE(FENPosition("7k/1P6/8/8/8/8/8/KQR5 w - -", 9)->HasLoneQueenUnstoppablePawn()) << "not a lone queen";
}

TEST(RelaxationPositionTests, WhiteHeavyFiguresHoldingTheBlackKing) {
  struct TCase {
    const char* m_szFen;
    // In this table the three answers narrow: a rook beside the king is also at it, and a figure
    // at the king is also near it, but not the other way round.
    bool m_bAt, m_bNear, m_bRookBeside;
    const char* m_szWhy;
    bool m_bBlackInCheck = false;
  };
  const TCase cases[] = {
      {"4k3/4R3/8/8/8/8/8/K7 w - -", true, true, false, "beside the king on its file, White to move", true},
      {"4k3/4R3/8/8/8/8/8/K7 b - -", false, true, false, "the king takes the rook"},
      {"4k3/4R3/4K3/8/8/8/8/8 b - -", true, true, false, "the rook is covered"},
      {"4k3/8/8/8/8/8/8/K2R4 b - -", true, true, false, "the d-file open up to the eighth rank"},
      {"4k3/8/8/3p4/8/8/8/K2R4 b - -", false, false, false, "a pawn closes the d-file"},
      {"7k/7p/8/8/8/8/8/K5R1 w - -", true, true, true, "the g-file fenced, the king's other side closed"},
      {"7k/8/8/8/8/8/8/K5R1 w - -", true, true, false, "h7 is open besides"},
      {"4k3/8/8/8/8/7Q/8/K7 w - -", false, true, false, "the queen reaches d7 along the diagonal"},
      {"4k3/8/8/8/8/7Q/6P1/K7 w - -", false, true, false, "the pawn on g2 is off the queen's way"},
      {"4k3/8/2p5/8/Q7/8/8/K7 w - -", false, false, false, "a pawn on c6 stops the queen"},
      {"4k3/8/8/8/8/8/8/KNN5 w - -", false, false, false, "no rook or queen"},
  };
  for (const TCase& c : cases) {
    // In the first row Black stands in check with White to move, which no legal game reaches, so
    // that row needs the other way of setting up a board.
    TOwnedChessboard position = c.m_bBlackInCheck ? IllegalFENPosition(c.m_szFen, 9) : FENPosition(c.m_szFen, 9);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->IsWhiteHeavyFigureAtBlackKing(), c.m_bAt) << c.m_szWhy;
    EXPECT_EQ(position->IsWhiteHeavyFigureNearBlackKing(), c.m_bNear) << c.m_szWhy;
    EXPECT_EQ(position->IsWhiteRookBesideBlackKing(), c.m_bRookBeside) << c.m_szWhy;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.m_szWhy;
  }
}

TEST(RelaxationPositionTests, WhiteMobility) {
  // Knight b1: a3 and the capture on c3 are safe, d2 is taken by the pawn.
  TOwnedChessboard knight = FENPosition("4k3/7p/8/8/8/2p5/8/1N5K w - -", 9);
  EXPECT_EQ(knight->CountSafeMovesOfWhiteFigure(SquareOf("b1")), 2);
  TOwnedChessboard knightBlackToMove = FENPosition("4k3/7p/8/8/8/2p5/8/1N5K b - -", 10);
  EXPECT_EQ(knightBlackToMove->CountSafeMovesOfWhiteFigure(SquareOf("b1")), 2) << "asked after a Black pass";

  // The pawn a3 blocks a2 and guards b2, so the king, with b1 left, is the one movable figure. The
  // knight h1 on the next line makes it two.
  EXPECT_EQ(FENPosition("4k3/8/8/8/8/p7/P7/K7 w - -", 9)->CountMovableWhiteFigures(0), 1) << "the pawn is blocked";
  EXPECT_EQ(FENPosition("4k3/8/8/8/8/p7/P7/K6N w - -", 9)->CountMovableWhiteFigures(0), 2);
  EXPECT_EQ(FENPosition("4k3/8/8/8/8/p7/P7/K6N b - -", 10)->CountMovableWhiteFigures(0), 2) << "after a Black pass";
}

TEST(RelaxationPositionTests, BlackFiguresFreeOfMateInOne) {
  // The king's only step b8 is met by Rh8 mate.
  TOwnedChessboard mated = FENPosition("k7/8/1K6/8/8/8/8/7R w - -", 9);
  // Plain mobility still counts the king; the stricter count also looks at White's reply and drops
  // to 0.
  EXPECT_EQ(mated->CountMovableBlackNonPawns(), 1);
  EXPECT_EQ(mated->CountFreeBlackFiguresUpToTwo(), 0);
  EXPECT_EQ(FENPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 9)->CountFreeBlackFiguresUpToTwo(), 2);
}

TEST(RelaxationPositionTests, DroppingTheDontLoseAnyFiguresRule) {
  TOwnedChessboard knights = FENPosition("7k/8/8/8/8/8/8/KNN5 w - -", 9);
  // Refusal takes three things together: this bit, F_BLACK_BARE_KING and no more than the two
  // knights. The flag stays set after the first check, so the order of these lines matters;
  // clearing the bit, or the rook in place of a knight further down, brings the permission back.
  knights->m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  EXPECT_TRUE(knights->MayDropDontLoseAnyFigures()) << "selection flag 0x400 clear";
  knights->m_wFlags |= F_BLACK_BARE_KING;
  EXPECT_FALSE(knights->MayDropDontLoseAnyFigures()) << "two minor figures cannot spare one";
  knights->m_SpecialHeuristics = 0;
  EXPECT_TRUE(knights->MayDropDontLoseAnyFigures()) << "without SH_ASSERTBLACKKINGSURROUNDED";

  TOwnedChessboard rook = FENPosition("7k/8/8/8/8/8/8/KNR5 w - -", 9);
  rook->m_SpecialHeuristics = SH_ASSERTBLACKKINGSURROUNDED;
  rook->m_wFlags |= F_BLACK_BARE_KING;
  EXPECT_TRUE(rook->MayDropDontLoseAnyFigures());
}

TEST(RelaxationPositionTests, LeavingTheBlockedFiguresNet) {
  // One white officer and three listed figures: the net may rest, but not
  // with eight plies or fewer left.
  for (const uint16_t plies : {7, 9}) {
    TOwnedChessboard position = FENPosition("k7/pp6/8/8/8/8/8/K6R w - -", plies);
    position->m_pSearchData->m_nDLFUSquares = 3;
    EXPECT_EQ(position->CanWhiteFigureLeaveDLFUNet(), plies == 9) << plies;
  }
}

TEST(RelaxationPositionTests, KeepingTheKingWithinTheExtendedEdge) {
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/K5Q1 w - -", 9)->CanKeepBlackKingWithinExtEdge()) << "no black queen";
  // Bishop and knight pass here without a heavy figure because the king stands in the corner; the
  // same two fail with the king on e5.
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/KBN5 w - -", 9)->CanKeepBlackKingWithinExtEdge()) << "a wide corner box";
  EXPECT_FALSE(FENPosition("8/8/8/4k3/8/8/8/KBN5 w - -", 9)->CanKeepBlackKingWithinExtEdge()) << "off the edge";
}

/*
 * Runs the searches that pick a square for White to aim at or for a king to stand on, and compares
 * their answers with squares worked out by hand. The positions come from FEN text, and NO_SQUARE
 * is the answer when nothing qualifies. Where several squares would do, the expected value also
 * fixes the search order. The two king-square tests copy the position first, since those searches
 * must hand it back unchanged.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "support/positions.h"

// Target squares of the sea-snake analysis.

TEST(SeaSnakeTargets, TheSquareBesideALooseFigureNextToTheBlackKing) {
  // The first row meets the conditions and the others break one apiece: the bishop c4 adds a
  // second attacker on g8, and without the pawn h7 the king can step out.
  struct Case {
    const char* fen;
    const char* expected;
    const char* why;
  } cases[] = {
      {"R5bk/6pp/8/8/8/8/8/K7 w - -", "f8", "the bishop g8 hangs to the rook; f7 is the bishop's own square"},
      {"R5bk/6pp/8/8/2B5/8/8/K7 w - -", nullptr, "two white figures attack the bishop"},
      {"R5bk/6p1/8/8/8/8/8/K7 w - -", nullptr, "the black king has the flight h7"},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    // A row without an expected square stands for NO_SQUARE.
    const TSquare expected = c.expected ? TSquare(SquareOf(c.expected)) : NO_SQUARE;
    EXPECT_EQ(position->FindTargetBesideLooseBlackFigure(), expected) << c.why;
  }
}

TEST(SeaSnakeTargets, TheSecondKeySquareOnTheKeyFigureLines) {
  const int d4 = SquareOf("d4");
  TSquareSet none;
  TOwnedChessboard free = FENPosition("7k/8/8/8/3r4/8/8/K7 w - -", 9);
  EXPECT_EQ(free->FindKeySquareOnFigureLines(d4, nullptr, none), SquareOf("c4")) << "left first";
  TOwnedChessboard knight = FENPosition("7k/8/8/8/3r4/8/1N6/K7 w - -", 9);
  EXPECT_EQ(knight->FindKeySquareOnFigureLines(d4, nullptr, none), SquareOf("b4")) << "the knight holds c4";
  // Figures in this set do not count as guards. With the knight b2 listed, c4 is available again,
  // although the knight still attacks it.
  TSquareSet knightAllowed;
  knightAllowed.AddUnique(TSquare(SquareOf("b2")));
  EXPECT_EQ(knight->FindKeySquareOnFigureLines(d4, &knightAllowed, none), SquareOf("c4"));
  // The last argument holds squares to skip, so the walk to the left of d4 goes on from c4 to b4.
  TSquareSet passed;
  passed.AddUnique(TSquare(SquareOf("c4")));
  EXPECT_EQ(free->FindKeySquareOnFigureLines(d4, nullptr, passed), SquareOf("b4"));
  TOwnedChessboard pawn = FENPosition("7k/8/8/8/3r4/1P6/8/K7 w - -", 9);
  EXPECT_EQ(pawn->FindKeySquareOnFigureLines(d4, nullptr, none), SquareOf("b4")) << "the pawn b3 covers c4";
}

TEST(SeaSnakeTargets, NearestSquareInSetKeepsTheEarlierOnATie) {
  TSquareList64 squares;
  // The order of insertion matters here: e6 goes in before e2 and so wins the tie.
  for (const char* name : {"a1", "e6", "c5", "e2"}) squares.AddUnique(TSquare(SquareOf(name)));
  EXPECT_EQ(NearestSquareInSet(squares, SquareOf("e4")), SquareOf("e6")) << "e6 and e2 both two steps away";
  EXPECT_EQ(NearestSquareInSet(squares, SquareOf("b2")), SquareOf("a1"));
}

TEST(SeaSnakeTargets, KingSquaresForACaptureAvoidTheCapturingLine) {
  // Re1xe8 mates on the back rank wherever the white king stands, unless it
  // stands in the rook's way or where Black attacks it.
  TOwnedChessboard position = FENPosition("4r2k/6pp/8/8/8/8/8/K3R3 w - -", 9);
  const TChessboard before = PlainCopyOf(*position);
  TSquareList64 squares;
  position->CollectKingSquaresForCapture(squares, MakeMove("e1e8"));
  EXPECT_TRUE(HasSameRecord(*position, before));
  EXPECT_TRUE(squares.Contains(TSquare(SquareOf("b1"))));
  EXPECT_TRUE(squares.Contains(TSquare(SquareOf("h1"))));
  // e4 and e7 block the rook's way from e1, f8 and g8 lie between e8 and the king h8, and the pawn
  // h7 attacks g6. a1 is the square the king already stands on.
  for (const char* barred : {"a1", "e1", "e4", "e7", "e8", "f8", "g8", "g6"})
    EXPECT_FALSE(squares.Contains(TSquare(SquareOf(barred)))) << barred;
}

TEST(SeaSnakeTargets, TheKingSquareForCapturingTheKeyFigure) {
  struct Case {
    const char* fen;
    const char* expected;
    const char* why;
  } cases[] = {
      {"4r2k/6pp/8/8/8/8/8/K3R3 w - -", "b1", "the rook is taken on A; b1 is the first of the squares next to a1"},
      {"4r2k/6pp/8/8/8/8/8/K2R4 w - -", "b1", "White reaches only B: the rook is caught there"},
      {"4r2k/6pp/8/8/8/8/8/K5R1 w - -", nullptr, "White takes on neither square"},
  };
  // The table's A is e8 and its B is d8. In the second row the black rook stands on e8, out of
  // reach of the rook d1, which does cover d8.
  TSeaSnakeRecord record;
  record.m_nPendulumSquare = TSquare(SquareOf("e8"));
  record.m_nPendulumOtherSquare = TSquare(SquareOf("d8"));
  record.m_nPendulumFigure = BLACK_ROOK;
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const TChessboard before = PlainCopyOf(*position);
    const TSquare expected = c.expected ? TSquare(SquareOf(c.expected)) : NO_SQUARE;
    EXPECT_EQ(position->FindTargetForKeyFigureCapture(record), expected) << c.why;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.why;
  }
}

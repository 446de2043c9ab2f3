/*
 * Poses small positions to two square searches and compares the single square each returns. The
 * first search is tried on one position that has a target and on two that each break one
 * condition, where it has to return NO_SQUARE. The second is steered by a set of white attackers
 * to ignore and a set of squares to pass over.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// Target squares of the sea-snake analysis.

TEST(SeaSnakeTargets, TheSquareBesideALooseFigureNextToTheBlackKing) {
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
  // Of the three squares left of the rook, the knight on b2 attacks c4 and a4, which leaves b4.
  // Naming b2 in the allowed set below lifts that hold, and c4 is the answer again.
  EXPECT_EQ(knight->FindKeySquareOnFigureLines(d4, nullptr, none), SquareOf("b4")) << "the knight holds c4";
  TSquareSet knightAllowed;
  knightAllowed.AddUnique(TSquare(SquareOf("b2")));
  EXPECT_EQ(knight->FindKeySquareOnFigureLines(d4, &knightAllowed, none), SquareOf("c4"));
  TSquareSet passed;
  passed.AddUnique(TSquare(SquareOf("c4")));
  EXPECT_EQ(free->FindKeySquareOnFigureLines(d4, nullptr, passed), SquareOf("b4"));
  TOwnedChessboard pawn = FENPosition("7k/8/8/8/3r4/1P6/8/K7 w - -", 9);
  EXPECT_EQ(pawn->FindKeySquareOnFigureLines(d4, nullptr, none), SquareOf("b4")) << "the pawn b3 covers c4";
}

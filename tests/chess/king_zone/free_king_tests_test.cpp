#include <gtest/gtest.h>

#include "support/positions.h"

namespace {

TEST(FreeKingTests, WhiteKingStepsToTheOppositionSquare) {
  struct Case {
    const char* fen;
    bool bSteps;
  } cases[] = {
      {"8/8/8/8/4k3/8/8/4K3 w - - 0 1", true},
      {"8/8/8/8/k7/8/8/K7 w - - 0 1", false},       // the king on the a-file has no side square
      {"8/8/8/8/4k3/8/r7/4K3 w - - 0 1", false},     // Black guards e2
      {"8/8/8/8/4k3/8/8/2B1K3 w - - 0 1", false},   // White already holds d3
      {"8/8/8/8/4k3/3p4/8/4K3 w - - 0 1", false},   // a black figure in the way
      {"8/8/8/8/1k5K/8/8/8 w - - 0 1", false},      // six files apart
      {"8/8/8/1k2K3/8/8/8/8 w - - 0 1", true},      // along the rank
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    EXPECT_EQ(position->CanWhiteKingStepToOppositionSquare(), c.bSteps) << c.fen;
  }
}

TEST(FreeKingTests, PawnCountsAroundTheBlackKing) {
  TOwnedChessboard position = FENPosition("8/3p4/4k3/8/2P3P1/1P6/P7/K7 w - - 0 1", 5);
  EXPECT_EQ(position->CountWhitePawnsBelowBlackKing(), 2);        // c4 and g4
  EXPECT_EQ(position->CountWhitePawnsInWideZoneOfBlackKing(), 3);  // b3, c4, g4; a2 is four files off
  EXPECT_TRUE(position->IsBlackPawnOnFileAboveRank(3, 3));
  EXPECT_FALSE(position->IsBlackPawnOnFileAboveRank(3, 6));
}

TEST(FreeKingTests, RingSquaresCountWithTheKingLifted) {
  // The rook on the e-file reaches e8 behind the king only once it is lifted.
  TOwnedChessboard position = FENPosition("8/8/4k3/8/8/8/8/K3R3 b - - 0 1", 5);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_EQ(position->CountFreeSquaresTwoFromBlackKingKingLifted(), 14);  // e4 and e8 held
  EXPECT_TRUE(HasSameRecord(before, *position));
}

TEST(FreeKingTests, BlackFiguresAbleToMoveAfterAWhitePass) {
  // The bishop on h8 is shut in by its own pawn on g7, the knight is free.
  TOwnedChessboard position = FENPosition("k6b/6p1/6P1/8/8/8/8/K5n1 w - - 0 1", 5);
  EXPECT_EQ(position->CountBlackFiguresAbleToMove(), 1);
}

}  // namespace

#include <gtest/gtest.h>

#include "support/positions.h"

TEST(Batteries, FrontFigureThatCanStepOffTheLine) {
  struct Case {
    const char* fen;
    const char* target;
    bool battery;
    bool safe;
  } cases[] = {
      {"7k/8/8/8/N7/8/8/R6K w - -", "a8", true, true},
      {"7k/8/n7/8/N7/8/8/R6K w - -", "a8", false, false},      // a second figure on the line
      {"7k/8/8/8/K7/8/8/R7 w - -", "a8", true, true},          // the white king in front
      {"4k3/8/8/8/r3N1K1/8/8/4R3 w - -", "e8", false, false},  // the knight is pinned on the fourth rank
      {"7k/8/8/8/N7/8/8/R6K w - -", "h8", false, false},       // the rook aims elsewhere
      // The rook's single attacker b2 falls to the knight's jump off the line.
      {"7k/8/8/8/N7/8/1b6/R6K w - -", "a8", true, true},
      // Attacked by two black figures, the rook never counts as safe.
      {"7k/8/8/8/N7/8/1bn5/R6K w - -", "a8", true, false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int target = SquareOf(c.target);
    EXPECT_EQ(position->HasWhiteBatteryAgainstSquare(target), c.battery) << c.fen;
    EXPECT_EQ(position->HasWhiteSafeBatteryAgainstSquare(target), c.safe) << c.fen;
  }
}

TEST(Batteries, ParryingACheckOpensTheLine) {
  // The knight c3 checks the king b1; the bishop e5 takes it and opens the
  // rook e1 onto e8.
  TOwnedChessboard capture = FENPosition("4k3/8/8/4B3/8/2n5/8/1K2R3 w - -");
  ASSERT_NE(capture->m_WhiteKingChecker, CHECKER_NONE);
  EXPECT_TRUE(capture->HasWhiteBatteryAgainstSquare(SquareOf("e8")));
  TOwnedChessboard noRear = FENPosition("4k3/8/8/4B3/8/2n5/8/1K6 w - -");
  EXPECT_FALSE(noRear->HasWhiteBatteryAgainstSquare(SquareOf("e8")));
  // Double check: only the king in front can open a line.
  TOwnedChessboard doubleCheck = FENPosition("4k3/8/8/4B3/8/2n5/8/rK2R3 w - -");
  ASSERT_EQ(doubleCheck->m_WhiteKingChecker, CHECKER_DOUBLE);
  EXPECT_FALSE(doubleCheck->HasWhiteBatteryAgainstSquare(SquareOf("e8")));
  // The king d2, checked by the knight c4, steps off the d-file behind which the rook waits.
  TOwnedChessboard kingInFront = FENPosition("7k/8/8/8/2n5/8/3K4/3R4 w - -");
  EXPECT_TRUE(kingInFront->HasWhiteBatteryAgainstSquare(SquareOf("d8")));
  EXPECT_TRUE(kingInFront->HasWhiteSafeBatteryAgainstSquare(SquareOf("d8")));
}

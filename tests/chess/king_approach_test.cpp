#include <gtest/gtest.h>

#include "support/positions.h"

// White figures near the black king and Black's promotion square, on the
// positions that show each rule.

TEST(WhiteQueenSafeMove, DefendedSquaresTheBlackQueenAndSecondGuards) {
  struct Case {
    const char* fen;
    bool safe;
  } cases[] = {
      {"7k/1r6/8/8/8/2P5/P7/QK6 w - -", false},  // b2, its only square, is held by the rook b7
      {"7k/1r6/8/8/8/2q5/P7/QK6 w - -", true},   // the ray reaches the black queen, defended or not
      {"8/8/8/8/8/k1P5/P7/QN5K w - -", false},   // b2 beside the black king with no second guard
      {"8/8/8/8/8/k1P5/P7/QN1N3K w - -", true},  // the knight d1 is the second guard
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteQueenSafeMoveFromSquare(SquareOf("a1")), c.safe) << c.fen;
  }
}

TEST(WhitePromotionGuard, WithoutAFigure) {
  struct Case {
    const char* fen;
    const char* removed;
    bool guarded;
  } cases[] = {
      {"7k/8/8/8/8/8/P3p3/K6R w - -", "h1", false},  // the rook was the only guard of e1
      {"7k/8/8/8/8/8/P3p3/K6R w - -", "a2", true},
      {"7k/8/8/8/8/8/3K4/7R w - -", "h1", true},     // the king beside e1 holds it
      {"4r2k/8/8/8/8/8/3K4/7R w - -", "h1", false},  // but not where Black attacks e1
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->DoesWhiteGuardPromotionSquareWithoutFigure(4, SquareOf(c.removed)), c.guarded) << c.fen;
    EXPECT_EQ(position->m_Board[SquareOf(c.removed)], FENPosition(c.fen, 9)->m_Board[SquareOf(c.removed)])
        << "the figure is put back";
    EXPECT_EQ(position->m_WhiteKingChecker, CHECKER_NONE);
  }
}

TEST(WhiteSoleGuard, NextToTheBlackKing) {
  // The rook a8 alone holds g8 beside the king h8; with the knight e7 g8 has two guards.
  EXPECT_TRUE(FENPosition("R6k/6pp/8/8/8/8/8/K7 w - -", 9)->IsWhiteFigureSoleGuardNextToBlackKing(0, 7));
  EXPECT_FALSE(FENPosition("R6k/4N1pp/8/8/8/8/8/K7 w - -", 9)->IsWhiteFigureSoleGuardNextToBlackKing(0, 7));
}

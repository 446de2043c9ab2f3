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
      {"8/8/8/8/8/k1P5/P7/QB5K w - -", false},   // b2 beside the black king with no second guard
      {"8/8/8/8/8/k1P5/P7/QB1N3K w - -", true},  // the knight d1 is the second guard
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
      {"6k1/8/8/8/8/8/P3p3/K6R w - -", "h1", false},  // the rook was the only guard of e1
      {"6k1/8/8/8/8/8/P3p3/K6R w - -", "a2", true},
      {"6k1/8/8/8/8/8/3K4/7R w - -", "h1", true},     // the king beside e1 holds it
      {"4r1k1/8/8/8/8/8/3K4/7R w - -", "h1", false},  // but not where Black attacks e1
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
  EXPECT_TRUE(FENPosition("R6k/6pp/8/8/8/8/8/K7 b - -", 9)->IsWhiteFigureSoleGuardNextToBlackKing(0, 7));
  EXPECT_FALSE(FENPosition("R6k/4N1pp/8/8/8/8/8/K7 b - -", 9)->IsWhiteFigureSoleGuardNextToBlackKing(0, 7));
}

TEST(WhiteLineOpening, VacatingASquareNextToTheBlackKing) {
  struct Case {
    const char* fen;
    const char* square;
    bool opens;
  } cases[] = {
      {"4k3/8/8/8/8/4N3/8/K3R3 w - -", "e3", true},     // the knight alone screens the rook e1 from e8
      {"4k3/8/8/4P3/8/4N3/8/K3R3 w - -", "e3", false},  // the second of two figures in the way
      {"4k3/8/8/4P3/8/4N3/8/K3R3 w - -", "e5", false},
      {"8/5k2/8/8/8/2N5/8/B6K w - -", "c3", true},      // the bishop's diagonal goes on to f6
      {"8/5k2/8/4p3/8/2N5/8/B6K w - -", "c3", false},   // but stops at e5
      {"7k/8/8/8/8/2N5/8/K7 w - -", "c3", false},       // no line piece at all
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->DoesVacatingSquareOpenWhiteLineNextToBlackKing(SquareOf(c.square)), c.opens)
        << c.fen << " " << c.square;
  }
  // Bishops first, then queens, the square itself and screened pieces left out.
  TOwnedChessboard seeing = FENPosition("7k/8/1Q6/8/3N4/8/1B6/B6K w - -", 9);
  TSquare pieces[16];
  ASSERT_EQ(seeing->ListWhiteBishopsOrQueensSeeingSquare(SquareOf("d4"), pieces), 2);
  EXPECT_EQ(pieces[0], SquareOf("b2"));
  EXPECT_EQ(pieces[1], SquareOf("b6"));
}

TEST(WhiteCoverOfBlackKingNeighbour, InOneMoveByKind) {
  struct Case {
    const char* fen;
    const char* figure;
    bool covers;
  } cases[] = {
      {"8/8/8/1P2k3/8/8/8/K7 w - -", "b5", false},     // a pawn level with the king
      {"8/8/8/8/6k1/8/r7/4K2R w K -", "e1", true},     // castled, the rook f1 sees f3 and f4; e2, f2 are held
      {"8/8/8/8/2b3k1/8/r7/4K2R w K -", "e1", false},  // f1 attacked: no castling
      {"8/8/8/8/6k1/8/r7/4K2R w - -", "e1", false},    // no castling right left
      {"7k/8/8/8/8/8/3R4/2K5 w - -", "d2", true},      // the rook turns the corner d8 or g2
      {"7k/8/8/6b1/8/8/3R4/2K5 w - -", "d2", false},   // pinned on the diagonal by the bishop g5
      {"7k/r7/8/8/8/8/1R6/K7 w - -", "b2", false},     // in check only b2-a2 is left, and it covers nothing
      {"6rk/6p1/8/8/8/8/8/6RK w - -", "g1", true},     // the rook takes g7 (h1 is White's): it sees g8 and h7
      {"7k/8/8/8/8/8/8/K5N1 w - -", "g1", false},      // the knight needs two jumps
      {"7k/8/8/8/6N1/8/8/K7 w - -", "g4", true},       // g4-f6 covers g8 and h7
      {"7k/8/8/8/8/8/8/K3B3 w - -", "e1", true},       // from c3 the bishop sees g7
      {"7k/1P6/8/8/8/8/8/K7 w - -", "b7", true},       // promoting on b8, the new figure sees g8
      {"3r3k/1P6/8/8/8/8/8/K7 w - -", "b7", false},    // not past the rook d8
      {"7k/8/8/8/8/8/6N1/K5R1 w - -", "g2", true},     // stepping off the g-file unmasks the rook g1
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanWhiteFigureCoverBlackKingNeighbourInOneMove(SquareOf(c.figure)), c.covers)
        << c.fen << " " << c.figure;
  }
}

TEST(WhiteApproachMove, TowardTheBlackKing) {
  struct Case {
    const char* fen;
    bool approach;
  } cases[] = {
      {"7k/8/8/8/8/8/8/K5Q1 w - -", false},      // the queen is never the figure that approaches
      {"7k/8/8/8/6N1/8/8/K5R1 w - -", true},     // the knight leaves the g-file for f6, opening the rook
      {"7k/8/8/8/6N1/8/6P1/K5R1 w - -", false},  // the pawn g2 still screens the rook
      {"7k/R3K3/8/8/8/8/8/8 w - -", true},       // the king steps to f6, f7 or f8 off the rook's rank
      {"7k/R3K3/8/8/8/8/8/5r2 w - -", false},    // the rook f1 holds those squares
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->HasWhiteApproachMoveTowardBlackKing(), c.approach) << c.fen;
  }
}

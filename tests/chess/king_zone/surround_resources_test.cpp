#include <gtest/gtest.h>

#include <algorithm>

#include "board/results.h"
#include "support/positions.h"

// White's resources against a hemmed-in black king.

namespace {

TEST(SurroundResources, KingStepsUncoveringADiagonalCheck) {
  struct TCase {
    const char* fen;
    int steps;
  };
  const TCase cases[] = {
      {"7k/8/8/8/8/2K5/1B6/8 w - - 0 1", 6},   // every step but the two along the diagonal
      {"7k/8/8/8/8/2K5/1R6/8 w - - 0 1", 0},   // a rook does not check along the diagonal
      {"7k/8/8/4p3/8/2K5/1B6/8 w - - 0 1", 0}, // the diagonal is shut
      {"7k/8/8/8/8/2K5/1B6/3r4 w - - 0 1", 4}, // the rook holds d2 and d3
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    TSquare squares[8];
    EXPECT_EQ(position->ListWhiteKingStepsUncoveringDiagonalCheck(squares), c.steps) << c.fen;
  }
}

TEST(SurroundResources, SafeQueenCaptureOnTheKingsLines) {
  struct TCase {
    const char* fen;
    const char* square;  // nullptr: none
  };
  const TCase cases[] = {
      {"4k3/8/8/8/4n3/8/8/4Q2K w - - 0 1", "e4"},
      {"4k3/8/8/3p4/4n3/8/8/4Q2K w - - 0 1", nullptr},  // d5 takes back
      {"4k3/8/8/8/4n3/8/8/7K w - - 0 1", nullptr},      // no queen
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    const int expected = c.square ? SquareOf(c.square) : -1;
    EXPECT_EQ(position->FindSafeQueenCaptureNearBlackKing(), expected) << c.fen;
  }
}

TEST(SurroundResources, RecaptureInKindOfAFigureTakenNearTheKing) {
  struct TCase {
    const char* fen;
    const char* move;
    bool bRecaptures;
  };
  const TCase cases[] = {
      {"4k3/8/3b4/4R3/8/Q7/8/4R2K b - - 0 1", "d6e5", true},   // a rook for a rook
      {"4k3/8/3b4/4R3/8/Q7/1B6/7K b - - 0 1", "d6e5", false},  // a bishop cannot take back in kind
      {"4k3/8/3b4/4R3/8/8/8/4R2K b - - 0 1", nullptr, false}, // no black capture
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 6);
    if (!c.move) {
      EXPECT_FALSE(start->CanWhiteRecaptureInKind()) << c.fen;
      continue;
    }
    const TPlayed played = Play(*start, c.move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << c.fen;
    EXPECT_EQ(played.m_pChild->CanWhiteRecaptureInKind(), c.bRecaptures) << c.fen;
  }
}

}  // namespace

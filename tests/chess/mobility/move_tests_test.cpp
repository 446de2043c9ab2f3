/*
 * Checks, on small FEN positions, whether a white officer can reach a square, how many moves black
 * pawns have, and what the white move just played has risked or won. The first two questions are
 * put to the position as set up. The last needs a line played first, because its answer depends on
 * the move that led there.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

TEST(MoveTests, WhiteOfficerMoves) {
  struct Case {
    const char* fen;
    const char* from;
    const char* to;
    bool can;
  } cases[] = {
      {"4r2k/8/8/8/8/8/4N3/4K3 w - -", "e2", "c3", false},  // a pinned knight never moves
      {"4r2k/8/8/8/4R3/8/8/4K3 w - -", "e4", "e7", true},   // a pinned rook along its pin line
      {"4r2k/8/8/8/4R3/8/8/4K3 w - -", "e4", "a4", false},  // ... but not off it
      {"7k/8/8/8/4Q3/8/8/4K3 w - -", "e4", "a8", true},
      {"7k/8/8/8/4Q3/8/2P5/4K3 w - -", "e4", "b1", false},  // the path is blocked
      {"7k/8/8/8/4B3/8/8/4K3 w - -", "e4", "e5", false},    // not a bishop's move
      {"7k/8/8/8/4B3/8/8/4K3 w - -", "e1", "e2", false},    // the king is no officer
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanWhiteOfficerMoveTo(SquareOf(c.from), SquareOf(c.to)), c.can) << c.fen << " " << c.from;
  }
}

// File and rank count from zero, so (4, 6) is e7. Black's pawn moves are counted even where White
// is to move.
TEST(MoveTests, BlackPawnMoveCounts) {
  TOwnedChessboard seventh = FENPosition("4k3/4p3/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_EQ(seventh->CountBlackPawnMovesFrom(4, 6), 2) << "the step and the double step";
  // The push to e1 and the capture on d1 each count once per promotion figure: 4 + 4 = 8.
  TOwnedChessboard second = FENPosition("4k3/8/8/8/8/8/4p3/3R3K w - -", 9);
  EXPECT_EQ(second->CountBlackPawnMovesFrom(4, 1), 8) << "a promoting push and a promoting capture";
  TOwnedChessboard diagonal = FENPosition("k7/1p6/2B5/8/8/8/8/4K3 w - -", 9);  // the bishop pins b7 to a8
  EXPECT_EQ(diagonal->CountBlackPawnMovesFrom(1, 6), 1) << "only the capture of the pinning bishop";
  EXPECT_EQ(diagonal->CountBlackPawnMoves(), 1);

  TOwnedChessboard check = FENPosition("4k3/2p1p3/8/8/B7/8/8/4K3 b - -", 10);  // Ba4 checks; c7-c6 blocks, e7 cannot
  EXPECT_EQ(check->CountBlackPawnMoves(), 1);
  TOwnedChessboard doubleCheck = FENPosition("4k3/p7/8/1B6/8/8/8/4R1K1 b - -", 10);
  EXPECT_EQ(doubleCheck->CountBlackPawnMoves(), 0);
}

TEST(MoveTests, LastMoveCaptures) {
  // Each line starts again from the root. After e1e2 the queen still attacks the rook on a1, but
  // that rook is not the figure that moved.
  TOwnedChessboard root = FENPosition("4k3/8/2b5/8/3q4/8/8/R3K3 w - -", 9);
  EXPECT_TRUE(PlayVariantLine(*root, {"a1a4"}).CanBlackCaptureLastMovedWhiteFigure()) << "the queen takes a4";
  EXPECT_FALSE(PlayVariantLine(*root, {"e1e2"}).CanBlackCaptureLastMovedWhiteFigure()) << "a king move";
  EXPECT_FALSE(PlayVariantLine(*root, {"a1a2"}).CanBlackCaptureLastMovedWhiteFigure()) << "a2 is safe";
  // The bishop on c6 could retake on a4 through b5, yet the answer is false because the move has
  // already won a rook.
  TOwnedChessboard rook = FENPosition("4k3/8/2b5/8/r7/8/8/R3K3 w - -", 9);
  EXPECT_FALSE(PlayVariantLine(*rook, {"a1a4"}).CanBlackCaptureLastMovedWhiteFigure()) << "it took a rook";

  TOwnedChessboard queen = FENPosition("4k3/8/8/8/3q4/8/8/3RK3 w - -", 9);
  EXPECT_TRUE(PlayVariantLine(*queen, {"d1d4"}).WasLastBlackQueenJustCaptured());
  EXPECT_FALSE(PlayVariantLine(*queen, {"d1d2"}).WasLastBlackQueenJustCaptured());
}

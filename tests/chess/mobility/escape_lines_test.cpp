#include <gtest/gtest.h>

#include "support/positions.h"

// Escape lines of black line figures, paths with a square vacated and the
// inner squares of a figure kind.

TEST(EscapeLines, RookDirections) {
  // The rook d4: the white knight c4 is worth taking, e4-f4 leads on freely,
  // d5-d7 passes d6 under the knight's eye, and d3-d1 runs into the edge
  // through squares White holds.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/2Nr4/8/8/4K3 b - -", 9);
  EXPECT_EQ(position->CountBlackRookContinuations(SquareOf("d4"), 0, 0), 3);
  EXPECT_EQ(position->CountBlackRookContinuations(SquareOf("d4"), -1, 0), 2) << "the knight's side left out";
}

TEST(EscapeLines, QueenCountsTheKnightOnlyByTheSquaresBehind) {
  // The file left out both ways: the knight c4 does not count by itself, but
  // b4 behind it is free; with a white pawn guarding the knight that
  // direction counts nothing.
  EXPECT_EQ(FENPosition("4k3/8/8/8/2Nq4/8/8/4K3 b - -", 9)->CountBlackQueenContinuations(SquareOf("d4"), 0, 1), 6);
  EXPECT_EQ(FENPosition("4k3/8/8/8/2Nq4/1P6/8/4K3 b - -", 9)->CountBlackQueenContinuations(SquareOf("d4"), 0, 1), 5);
}

TEST(PathWithVacatedSquare, BlockersAndJumps) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/R1BNK3 w - -", 9);
  const auto clear = [&](const char* vacated, const char* from, const char* to) {
    const int v = SquareOf(vacated), a = SquareOf(from), b = SquareOf(to);
    return position->IsPathClearWithSquareVacated(FileOf(v), RankOf(v), FileOf(a), RankOf(a), FileOf(b), RankOf(b));
  };
  EXPECT_FALSE(clear("d1", "a1", "e1")) << "the bishop c1 still blocks";
  EXPECT_TRUE(clear("c1", "a1", "d1")) << "the only blocker is vacated";
  EXPECT_TRUE(clear("h8", "a1", "b3")) << "a knight's jump";
}

TEST(InnerSquares, EdgeSquaresLeftOut) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/1N5N/N3K3 w - -", 9);
  TSquareList64 squares;
  position->CollectInnerSquaresOfFigure(squares, WHITE_KNIGHT);
  ASSERT_EQ(squares.m_nCount, 1);
  EXPECT_EQ(squares.m_aSquares[0], SquareOf("b2"));
}

TEST(KnightCatch, ThePawnRunsAway) {
  // The knight c6 stands on the pawn's file ahead of it at once.
  EXPECT_TRUE(FENPosition("4k3/8/2n5/8/8/2P5/8/4K3 b - -", 9)->CanBlackKnightCatchWhitePawn(SquareOf("c6"), 2, 2));
  // A pawn about to promote on h8 is out of reach from a1: no jump stops it
  // and none is left to try.
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/n3K3 b - -", 9)->CanBlackKnightCatchWhitePawn(SquareOf("a1"), 7, 7));
}

TEST(BlackPins, OnTheWhiteKingsLines) {
  EXPECT_EQ(FENPosition("4k3/8/8/b7/8/8/3N4/4K3 w - -", 9)->FindBlackPinOnWhiteKingLine(), 1);
  EXPECT_EQ(FENPosition("4k3/8/8/b7/8/2P5/3N4/4K3 w - -", 9)->FindBlackPinOnWhiteKingLine(), 0);  // two between
  EXPECT_EQ(FENPosition("4k3/8/8/r7/8/8/3N4/4K3 w - -", 9)->FindBlackPinOnWhiteKingLine(), 0);    // a rook off its lines
}

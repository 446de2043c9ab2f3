#include <gtest/gtest.h>

#include <algorithm>

#include "support/positions.h"

// Endgame patterns of the heuristic selection and the hold of the black king
// on the edge.

TEST(SelectionPatterns, BishopsAgainstRookFilePawnsLevel) {
  struct TCase {
    const char* fen;
    uint8_t level;
  };
  const TCase cases[] = {
      {"8/p7/8/8/4k3/8/8/2B1K3 w - -", 7},  // the king in the centre
      {"8/p7/8/8/8/8/8/k1B1K3 w - -", 1},   // in the corner
      {"8/p7/8/8/8/8/8/1kB1K3 w - -", 2},
      {"8/p7/8/8/4k3/8/8/2BBK3 w - -", 0},  // bishops of both colours
      {"8/p6p/8/8/4k3/8/8/2B1K3 w - -", 0},  // pawns on both rook files
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 21)->GetBishopsVersusRookFilePawnsLevel(), c.level) << c.fen;
}

TEST(SelectionPatterns, QueenLift) {
  TOwnedChessboard none = FENPosition("7k/8/8/8/8/8/8/R3K3 w - -", 21);
  const TChessboard before = PlainCopyOf(*none);
  EXPECT_EQ(none->LiftWhiteQueen(), NO_SQUARE);
  EXPECT_TRUE(std::equal(before.m_Board.begin(), before.m_Board.end(), none->m_Board.begin()));
  EXPECT_EQ(none->m_aFigureCounts[FC_WHITE_QUEENS], 0);

  TOwnedChessboard queen = FENPosition("6k1/8/8/8/8/8/8/Q3K3 w - -", 21);
  {
    TChessboard::TLiftedWhiteQueen lifted(*queen);
    EXPECT_EQ(lifted.Square(), SquareOf("a1"));
    EXPECT_EQ(queen->m_Board[SquareOf("a1")], EMPTY);
    EXPECT_EQ(queen->m_aFigureCounts[FC_WHITE_QUEENS], 0);
  }
  EXPECT_EQ(queen->m_Board[SquareOf("a1")], WHITE_QUEEN);
  EXPECT_EQ(queen->m_aFigureCounts[FC_WHITE_QUEENS], 1);
}

TEST(SelectionPatterns, DiagonalsThroughBlackKing) {
  // A bishop behind a black pawn is still on the king's diagonal.
  EXPECT_TRUE(FENPosition("7k/6p1/8/8/8/8/8/B3K3 w - -", 21)->IsWhiteBishopOrQueenOnBlackKingDiagonal());
  EXPECT_FALSE(FENPosition("7k/6p1/8/8/8/8/8/R3K3 w - -", 21)->IsWhiteBishopOrQueenOnBlackKingDiagonal());
  // A bishop pins a black knight or rook, not a black bishop.
  EXPECT_TRUE(FENPosition("7k/6n1/8/8/8/8/8/B3K3 w - -", 21)->DoesWhiteLineFigurePinBlackFigure(SquareOf("a1")));
  EXPECT_FALSE(FENPosition("7k/6b1/8/8/8/8/8/B3K3 w - -", 21)->DoesWhiteLineFigurePinBlackFigure(SquareOf("a1")));
  EXPECT_FALSE(
      FENPosition("7k/6n1/5p2/8/8/8/8/B3K3 w - -", 21)->DoesWhiteLineFigurePinBlackFigure(SquareOf("a1")));
}

TEST(SelectionPatterns, WhiteRookFirstRankPattern) {
  // A lone rook against a king on its first rank with pawns.
  const char* lone = "8/8/8/8/8/1p6/8/R3K2k w - -";
  EXPECT_TRUE(FENPosition(lone, 21)->IsWhiteRookFirstRankPattern());
  EXPECT_FALSE(FENPosition(lone, 13)->IsWhiteRookFirstRankPattern()) << "too few plies";
  // A white pawn free to advance, or a second line figure that pins nothing.
  EXPECT_FALSE(FENPosition("8/8/8/8/8/1p6/2P5/R3K2k w - -", 21)->IsWhiteRookFirstRankPattern());
  EXPECT_FALSE(FENPosition("8/8/8/8/8/1p6/3B4/R3K2k w - -", 21)->IsWhiteRookFirstRankPattern());
}

TEST(SelectionPatterns, QueenAgainstRookReductionNeedsPliesWithKnights) {
  // Queen against rook, two knights and a pawn, the black king on the edge.
  const char* fen = "k1r5/1nn5/8/8/8/8/p7/4K2Q w - -";
  EXPECT_EQ(FENPosition(fen, 51)->GetQueenVersusRookReductionKind(), 1);
  EXPECT_EQ(FENPosition(fen, 49)->GetQueenVersusRookReductionKind(), 0);
  // With a black bishop the plies do not matter.
  EXPECT_EQ(FENPosition("k1r5/1b6/8/8/8/8/p7/4K2Q w - -", 21)->GetQueenVersusRookReductionKind(), 1);
}

TEST(EdgeHold, WhiteToMove) {
  // The king already on the edge holds without a move.
  EXPECT_TRUE(FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21)->CanWhiteKeepBlackKingOnEdge(2, 0));
  // Taking a black knight with the queen left safe two steps from the king.
  EXPECT_TRUE(FENPosition("8/8/8/3k1n2/8/8/5Q2/K7 w - -", 21)->CanWhiteKeepBlackKingOnEdge(2, 0));
}

TEST(EdgeHold, BlackToMove) {
  // A black rook with a safe move breaks the hold, whatever the king does.
  EXPECT_FALSE(FENPosition("r6k/8/6K1/8/8/8/8/6R1 b - -", 22)->CanWhiteKeepBlackKingOnEdge(2, 0));
  // No legal reply: held when mated, not when stalemated.
  EXPECT_TRUE(FENPosition("7k/6Q1/6K1/8/8/8/8/8 b - -", 22)->IsBlackKingHeldOnEdgeAfterEveryReply(2, 0));
  EXPECT_FALSE(FENPosition("7k/5Q2/6K1/8/8/8/8/8 b - -", 22)->IsBlackKingHeldOnEdgeAfterEveryReply(2, 0));
}

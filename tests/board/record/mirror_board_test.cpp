#include <gtest/gtest.h>

#include "support/positions.h"

// The colour-swapped mirror: squares reflected top to bottom, colours
// exchanged, kind and extra flag kept; nothing else changes until the
// position is recalculated.

TEST(MirrorBoardSwappingColours, ReflectsAndSwapsColours) {
  TChessboard position = MakePosition("Ke1 pd7 ka8 Rh1");
  position.SetSquare(SquareOf("c4"), WHITE_BISHOP | 0x20);
  position.MirrorBoardSwappingColours();
  EXPECT_EQ(position.m_Board[60], BLACK_KING) << "Ke1 becomes ke8";
  EXPECT_EQ(position.m_Board[11], WHITE_PAWN) << "pd7 becomes Pd2";
  EXPECT_EQ(position.m_Board[SquareOf("c5")], BLACK_BISHOP | 0x20) << "the extra flag stays";
  EXPECT_EQ(position.m_Board[4], EMPTY);
  // The derived members still describe the squares before the mirror.
  EXPECT_EQ(position.m_WhiteKing.Square(), 4);
  EXPECT_EQ(position.m_aFigureCounts[FC_BLACK_PAWNS], 1);
  position.MirrorBoardSwappingColours();
  EXPECT_EQ(position.m_Board[4], WHITE_KING);
  EXPECT_EQ(position.m_Board[51], BLACK_PAWN);
  EXPECT_EQ(position.m_Board[SquareOf("c4")], WHITE_BISHOP | 0x20);
}

#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(BoardSearchTests, ListedFiguresNextToASquare) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/3b4/2r5/8/4K3 b - -", 10);
  position->m_aDLFUSquares[0] = static_cast<uint8_t>(SquareOf("d4"));
  position->m_aDLFUSquares[1] = static_cast<uint8_t>(SquareOf("c3"));  // two files from e3
  position->m_pSearchData->m_nDLFUSquares = 2;
  EXPECT_EQ(position->SumValueOfListedFiguresNextToSquare(SquareOf("e3")), 0);
  position->m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  EXPECT_EQ(position->SumValueOfListedFiguresNextToSquare(SquareOf("e3")), 3);
}

TEST(BoardSearchTests, CanBlackFigureMove) {
  // A rook hemmed in by its own figures, a white rook two squares away.
  TOwnedChessboard hemmedIn = FENPosition("4k3/8/8/3p4/2prp3/3p4/8/3RK3 b - -", 10);
  EXPECT_FALSE(hemmedIn->CanBlackFigureMove(3, 3));
  EXPECT_TRUE(hemmedIn->CanBlackFigureMove(2, 3));
  TOwnedChessboard beforeStep = FENPosition("4k3/8/8/8/4p3/4N3/3P4/4K3 w - -", 11);
  EXPECT_FALSE(beforeStep->CanBlackFigureMove(4, 3));
  TPlayed doubleStep = Play(*beforeStep, "d2d4");
  EXPECT_TRUE(doubleStep.m_pChild->CanBlackFigureMove(4, 3));  // takes en passant
}

TEST(BoardSearchTests, SafeChecks) {
  EXPECT_TRUE(FENPosition("7k/8/8/4N3/8/8/8/4K3 w - -", 3)->HasWhiteSafeCheck());
  // The only check is the rook's next to the king: safe only when protected.
  EXPECT_FALSE(FENPosition("7k/7p/8/8/8/8/8/4K1R1 w - -", 3)->HasWhiteSafeCheck());
  EXPECT_TRUE(FENPosition("7k/7p/8/8/8/8/B7/4K1R1 w - -", 3)->HasWhiteSafeCheck());
}

TEST(BoardSearchTests, SafeMovesOfBlackFigures) {
  // The king has flights that allow no mate; the knight too: counting stops at two.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/n7/4K3 b - -", 4);
  EXPECT_EQ(position->CountBlackFiguresWithSafeMove(), 2);
  EXPECT_EQ(position->CountMobileBlackOfficers(), 1);
}

TEST(BoardSearchTests, TrappedWhiteQueen) {
  uint8_t alone = 9;
  EXPECT_FALSE(FENPosition("4k3/8/8/8/3Q4/8/8/4K3 w - -")->IsWhiteQueenTrapped(alone));
  EXPECT_EQ(alone, 0);
  // Attacked by the g6 pawn while White is in double check.
  EXPECT_TRUE(FENPosition("4r1k1/8/6p1/7Q/1b6/8/8/4K3 w - -")->IsWhiteQueenTrapped(alone));
}

TEST(BoardSearchTests, RookInTheCornerHasAtMostTwoWays) {
  TOwnedChessboard position = FENPosition("r3k3/8/8/8/8/8/8/4K3 b - -", 10);
  EXPECT_EQ(position->CountBlackRookEscapeDirections(SquareOf("a8")), 2);
}

TEST(BoardSearchTests, MateOrSafeQueenPromotion) {
  EXPECT_TRUE(FENPosition("4k3/1P6/8/8/8/8/8/4K3 w - -")->HasWhiteMateInOneOrSafeQueenPromotion());
  // The knight d7 takes a queen on b8; under-promotions do not count.
  EXPECT_FALSE(FENPosition("4k3/1P1n4/8/8/8/8/8/4K3 w - -")->HasWhiteMateInOneOrSafeQueenPromotion());
}

TEST(BoardSearchTests, PawnsOnTheSecondRank) {
  // b2 stands blocked by the knight b1 and guarded by a3; d2 is free.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/p7/1p1p4/1N5K w - -");
  EXPECT_EQ(position->CountUnblockadedBlackPawnsOnSecondRank(), 1);
  EXPECT_TRUE(position->IsWhiteOfficerOnBlackPawnPromotionSquare());
}

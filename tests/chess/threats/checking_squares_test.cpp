#include <gtest/gtest.h>

#include <vector>

#include "support/positions.h"

// Checks prepared by geometry, on the positions that show each rule.

namespace {

std::vector<int> Squares(const TSquare* pSquares, int count) { return {pSquares, pSquares + count}; }

}  // namespace

TEST(SafeCheckingSquares, KnightAndBishop) {
  TSquare squares[8];
  // The knight e4 checks from f6 unless the pawn g7 defends it.
  TOwnedChessboard free = FENPosition("6k1/8/8/8/4N3/8/8/K7 w - -", 9);
  EXPECT_EQ(Squares(squares, free->ListSafeKnightSquaresAttackingSquare(SquareOf("e4"), SquareOf("g8"), squares)),
            std::vector<int>{SquareOf("f6")});
  TOwnedChessboard held = FENPosition("6k1/6p1/8/8/4N3/8/8/K7 w - -", 9);
  EXPECT_EQ(held->ListSafeKnightSquaresAttackingSquare(SquareOf("e4"), SquareOf("g8"), squares), 0);
  // The bishop takes the one black figure on its diagonal to the king, or
  // goes where its diagonal crosses one through the king.
  TOwnedChessboard between = FENPosition("8/8/7k/8/8/4p3/8/K1B5 w - -", 9);
  EXPECT_EQ(Squares(squares, between->ListSafeBishopSquaresAttackingSquare(SquareOf("c1"), SquareOf("h6"), squares)),
            std::vector<int>{SquareOf("e3")});
  TOwnedChessboard crossing = FENPosition("7k/8/8/8/8/8/8/K1B5 w - -", 9);
  EXPECT_EQ(Squares(squares, crossing->ListSafeBishopSquaresAttackingSquare(SquareOf("c1"), SquareOf("h8"), squares)),
            std::vector<int>{SquareOf("b2")});
}

TEST(SoleBlocker, OfAWhiteLineToTheBlackKing) {
  EXPECT_TRUE(FENPosition("k7/8/8/8/N7/8/8/R3K3 w - -", 9)->IsSoleBlockerOfWhiteLineToBlackKing(SquareOf("a4")));
  EXPECT_FALSE(FENPosition("k7/8/P7/8/N7/8/8/R3K3 w - -", 9)->IsSoleBlockerOfWhiteLineToBlackKing(SquareOf("a4")));
  // A bishop's diagonal does not count, a queen's does.
  EXPECT_FALSE(FENPosition("7k/8/8/8/3N4/8/1B6/K7 w - -", 9)->IsSoleBlockerOfWhiteLineToBlackKing(SquareOf("d4")));
  EXPECT_TRUE(FENPosition("7k/8/8/8/3N4/8/1Q6/K7 w - -", 9)->IsSoleBlockerOfWhiteLineToBlackKing(SquareOf("d4")));
}

TEST(WhitePawnAdvance, DoubleStepBesideAPinnedPawn) {
  // The pawn c4, pinned on its file by the rook c1, cannot take en passant.
  EXPECT_TRUE(FENPosition("8/8/2k5/8/2p5/8/3P4/K1R5 w - -", 9)->CanWhitePawnAdvanceSafelyNearBlackKing(3, 1));
  EXPECT_FALSE(FENPosition("8/8/2k5/8/2p5/8/3P4/K7 w - -", 9)->CanWhitePawnAdvanceSafelyNearBlackKing(3, 1));
}

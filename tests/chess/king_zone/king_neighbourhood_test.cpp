/*
 * Checks the room left to the black king, the lines that lead to the white king and the squares
 * around a corner. The queries get squares either as one index or as file and rank counted from 0.
 * Where a method tries out a shift, the test also compares the board before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/positions.h"

// The kings' neighbourhoods on the positions that show each rule.

TEST(KingNeighbourhood, QueenEndingAndFreeSquares) {
  TOwnedChessboard noPawn = FENPosition("7k/8/8/8/8/8/q7/K2Q4 w - -", 9);
  EXPECT_TRUE(noPawn->TestBlackKingMobilityInQueenEnding()) << "no black pawn";
  // With a black pawn on a2 the flights decide: Qd1 takes d4, d5 and d6, leaving e4, e6, f4, f5
  // and f6.
  TOwnedChessboard open = FENPosition("8/8/8/4k3/8/8/p5q1/K2Q4 w - -", 9);
  EXPECT_FALSE(open->TestBlackKingMobilityInQueenEnding()) << "the king has three flights or more";

  // The black king e5 toward the white king e1: d4, e4 and f4, the black
  // knight on e4 counted as White does not attack it.
  TOwnedChessboard toward = FENPosition("8/8/8/4k3/4n3/8/8/4K3 w - -", 9);
  EXPECT_EQ(toward->CountFreeSquaresOfBlackKingTowardWhiteKing(), 3);

  TOwnedChessboard walk = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(TChessboard::CanBlackKingReachOpenSquareInSteps(*walk, 1, 7, 7)) << "g7 has eight flights";
  // The rook covers g6, g7 and g8, so from h7 only h6 and h8 remain.
  TOwnedChessboard held = FENPosition("7k/8/8/8/8/8/8/K5R1 w - -", 9);
  EXPECT_FALSE(TChessboard::CanBlackKingReachOpenSquareInSteps(*held, 1, 7, 7)) << "only h7 is left, with two flights";
}

TEST(KingNeighbourhood, LinesChecksAndShifts) {
  TOwnedChessboard quiet = FENPosition("7k/8/8/8/8/8/8/4K3 w - -", 9);
  EXPECT_FALSE(quiet->TestWhiteKingCheckNearFirstRank(SquareOf("e2"))) << "White not in check";

  // The file down to e1 counts though a bishop cannot move along it; f6 is a knight's jump from
  // e4, on no common line.
  TOwnedChessboard lines = FENPosition("7k/8/8/8/4B3/8/8/4K3 w - -", 9);
  EXPECT_TRUE(lines->HasOpenLinesToOwnKingAndSquare(SquareOf("e4"), SquareOf("h7"))) << "file to the king, diagonal on";
  EXPECT_FALSE(lines->HasOpenLinesToOwnKingAndSquare(SquareOf("e4"), SquareOf("f6")));

  TOwnedChessboard shift = FENPosition("3r3k/8/8/8/8/8/8/4K3 w - -", 9);
  // The copy is taken before the first shift. The king's square is kept apart from the board, so
  // both must be back in place afterwards.
  const std::vector<TFigureCode> before(shift->m_Board.begin(), shift->m_Board.end());
  EXPECT_TRUE(shift->IsWhiteKingAttackedAfterFigureShift(SquareOf("e1"), SquareOf("d1")));
  EXPECT_FALSE(shift->IsWhiteKingAttackedAfterFigureShift(SquareOf("e1"), SquareOf("f1")));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), shift->m_Board.begin()));
  EXPECT_EQ(shift->m_WhiteKing.Square(), SquareOf("e1"));
}

TEST(KingNeighbourhood, NeighbourSquaresAllBlack) {
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/8/bp6/nr2K3 w - -")->AreAllNeighbourSquaresBlack(0, 0, false));
  TOwnedChessboard king = FENPosition("8/8/8/8/8/8/bk6/nr2K3 w - -");
  EXPECT_FALSE(king->AreAllNeighbourSquaresBlack(0, 0, false)) << "the black king counts only with the flag";
  EXPECT_TRUE(king->AreAllNeighbourSquaresBlack(0, 0, true));
}

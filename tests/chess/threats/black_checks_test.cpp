#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// Positions with White to move after a black reply.
TEST(BlackChecks, CheckerExchangeWinsWhatStandsBehindTheKing) {
  struct Case {
    const char* fen;
    const char* won;  // nullptr: none
  } cases[] = {
      {"4k3/8/8/8/r2K1Q2/8/8/8 w - - 0 1", "f4"},       // the queen is worth more than the rook
      {"4k3/8/8/8/r2K1R2/8/5R2/8 w - - 0 1", nullptr},  // a second rook guards the one behind
      {"4k3/8/8/8/r2K1R2/8/8/8 w - - 0 1", "f4"},       // White's only rook
      {"4k3/8/8/2n5/8/3K4/8/5Q2 w - - 0 1", nullptr},   // a knight's check has no line
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 15);
    EXPECT_EQ(position->GetCheckerExchangeSquare(), c.won ? SquareOf(c.won) : NO_SQUARE) << c.fen;
  }
}

TEST(BlackChecks, OnlyChecksWhiteCannotSimplyTakeCount) {
  // Qa2-e2+ beside the king is protected by the bishop on b5 and counts with
  // the queen's square; Qa2-d2+ is not, and the king takes the queen.
  TOwnedChessboard queen = FENPosition("4k3/8/8/1b6/8/8/q7/4K3 w - - 0 1", 15);
  TSquareSet nearKing;
  EXPECT_GT(queen->CountBlackCheckingMoves(nearKing, 0), 0);
  EXPECT_EQ(nearKing.m_nCount, 1);
  EXPECT_TRUE(nearKing.Contains(TSquare(SquareOf("a2"))));
  EXPECT_TRUE(queen->HasBlackCheckingMoveNextToWhiteKing(0, 0));

  // Only Ng1-f3+ checks, away from the king: counted, nothing near the king.
  TOwnedChessboard knight = FENPosition("4k3/8/8/8/8/8/8/4K1n1 w - - 0 1", 15);
  EXPECT_EQ(knight->CountBlackCheckingMoves(nearKing, 0), 1);
  EXPECT_EQ(nearKing.m_nCount, 0);
  EXPECT_FALSE(knight->HasBlackCheckingMoveNextToWhiteKing(0, 0));

  TOwnedChessboard inCheck = FENPosition("4k3/8/8/8/8/8/8/q3K3 w - - 0 1", 15);
  EXPECT_EQ(inCheck->CountBlackCheckingMoves(nearKing, 0), 1) << "already in check";
}

TEST(SafeChecksOfWhiteFigure, NoFigureNoChecks) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
  TMove moves[MAX_FIGURE_CHECKS];
  EXPECT_EQ(position->ListSafeMovesOfWhiteFigure(NO_SQUARE, moves), 0);
  EXPECT_FALSE(position->TestWhiteFigureMovesAgainstBlackAttacks(NO_SQUARE, 0));
  EXPECT_EQ(position->ListSafeMovesOfWhiteFigure(SquareOf("e4"), moves), 0);
  EXPECT_EQ(position->ListSafeMovesOfWhiteFigure(SquareOf("a1"), moves), 1) << "a1a8; a1e1 is no move";
  EXPECT_TRUE(position->TestWhiteFigureMovesAgainstBlackAttacks(SquareOf("a1"), 0));
}

}  // namespace

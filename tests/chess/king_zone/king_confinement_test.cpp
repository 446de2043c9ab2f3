/*
 * Checks how crowded the black king is, whether a black knight is shut in and whether the white
 * queen can close in. The test plays no moves itself, so one board answers several queries.
 * Related methods share a board to show where they part: the large box against the small, the
 * first queen test against the second, the wide range against the narrow.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// The box counts, close-range tests and confinement tests around the black
// king, on the positions that show each rule.

TEST(BlackKingBox, CountsAndCloseRange) {
  TOwnedChessboard lone = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(lone->CountBlackFiguresInBlackKingBox(), 0);
  EXPECT_EQ(lone->CountBlackFiguresAroundBlackKing(), 0);
  TOwnedChessboard corner = FENPosition("5nnk/5ppp/5ppp/8/8/8/8/K7 w - -", 9);
  // The king is left out of both counts: 9 squares less one give 8, 4 less one give 3.
  EXPECT_EQ(corner->CountBlackFiguresInBlackKingBox(), 8) << "the corner's 5 x 5 box holds 9 squares";
  EXPECT_EQ(corner->CountBlackFiguresAroundBlackKing(), 3) << "and its 3 x 3 box 4";
  TOwnedChessboard open = FENPosition("8/8/8/4k3/8/8/8/K7 w - -", 9);
  EXPECT_EQ(open->CountBlackKingFlightSquaresUpToTwo(), 2);

  TOwnedChessboard knight = FENPosition("k7/8/8/8/8/1p6/2p5/n6K w - -", 9);
  EXPECT_TRUE(knight->IsBlackKnightBoxedIn(0, 0));
  EXPECT_TRUE(knight->HasBlackKnightNoSafeJump(0, 0));
  EXPECT_EQ(TChessboard::FindNextBlackOfficerSquare(knight->m_Board.begin(), NO_SQUARE), SquareOf("a1"));
  EXPECT_EQ(TChessboard::FindNextBlackOfficerSquare(knight->m_Board.begin(), SquareOf("a1")), NO_SQUARE)
      << "pawns and the king are skipped";
}

TEST(BlackKingConfinement, QueenClosingIn) {
  // The queen does have d6, two squares from e8, on its open diagonal, so reach alone satisfies
  // neither test.
  TOwnedChessboard edge = FENPosition("4k3/8/8/8/8/Q7/8/K7 w - -", 9);
  EXPECT_FALSE(edge->CanQueenReachSquareTwoFromBlackKing());
  EXPECT_FALSE(edge->CanQueenReachSquareTwoFromBlackKing2());
  // Qa3-c5: of d4, d5, d6 and f5 only d6 is attacked, by the queen itself.
  TOwnedChessboard c5 = FENPosition("8/8/5p2/4k3/8/Q2p4/8/K7 w - -", 9);
  EXPECT_TRUE(c5->CanQueenReachSquareTwoFromBlackKing());
  EXPECT_FALSE(c5->CanQueenReachSquareTwoFromBlackKing2());
  // The added knight stands on d4 and attacks f5, which turns the first test false.
  TOwnedChessboard knight = FENPosition("8/8/5p2/4k3/3N4/Q2p4/8/K7 w - -", 9);
  EXPECT_FALSE(knight->CanQueenReachSquareTwoFromBlackKing());
  EXPECT_FALSE(knight->CanQueenReachSquareTwoFromBlackKing2());

  TOwnedChessboard minor = FENPosition("8/8/8/4k3/8/8/8/KN6 w - -", 9);
  EXPECT_EQ(minor->CountWhiteMinorFiguresNearBlackKingWide(), 1) << "three files and four ranks away";
  EXPECT_EQ(minor->CountWhiteMinorFiguresNearBlackKingNarrow(), 0);
}

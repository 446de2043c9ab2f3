/*
 * Plays black moves and checks the record they leave: board, figure counts and lists, captures,
 * and the square of the figure checking the white king. A move is made on a copy of the position
 * for the next ply, taken with PlyCopy or through Play, which hands back the result and the child.
 * Successive moves are chained by playing the next one on that child.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(BlackMove, PassesWithAndWithoutCheck) {
  TOwnedChessboard checked = FENPosition("4k3/8/8/8/8/8/8/4R1K1 b - -", 10);
  TChessboard& nullMove = PlyCopy(*checked);
  EXPECT_FALSE(nullMove.MakeBlackNullMove());
  // A pass handed to the move maker is made whatever the check.
  TChessboard& pass = PlyCopy(*checked);
  // A pass is written as a king's move that stays on its square.
  TMove move = MakeMove("e8e8");
  ASSERT_EQ(pass.MakeBlackMove(move, false), MM_MADE);
  EXPECT_EQ(pass.m_nMoves, 9);
  EXPECT_EQ(pass.m_LastMove.m_From, SquareOf("e8"));
  EXPECT_EQ(pass.m_WhiteKingChecker, CHECKER_NONE);

  TOwnedChessboard free = FENPosition("4k3/8/8/8/8/8/8/3R2K1 b - -", 10);
  TChessboard& freePass = PlyCopy(*free);
  // The null move rewrites the squares of m_LastMove but must leave its priority byte as it was.
  freePass.m_LastMove.m_Priority = 7;
  ASSERT_TRUE(freePass.MakeBlackNullMove());
  EXPECT_EQ(freePass.m_LastMove.m_To, SquareOf("e8"));
  EXPECT_EQ(freePass.m_LastMove.m_Priority, 7);
  EXPECT_EQ(freePass.m_nMoves, 9);
}

TEST(BlackMove, EnPassantCapture) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/3Pp3/8/8/4K3 b - d3", 10);
  TChessboard& child = PlyCopy(*position);
  TMove move = MakeMove("e4d3");
  // Made; White is left with its bare king (MM_DEFENDS).
  ASSERT_NE(child.MakeBlackMove(move, false), MM_NOTMADE);
  EXPECT_EQ(move.m_Priority, 1);
  EXPECT_EQ(child.m_Board[SquareOf("d4")], EMPTY);
  EXPECT_EQ(child.m_aFigureCounts[FC_WHITE_PAWNS], 0);
  // The recorded capture square is where the taken pawn stood, d4, not d3 where the capturing pawn
  // lands.
  EXPECT_EQ(child.m_pSearchData->m_aWhiteCaptureSquares[0], SquareOf("d4"));
  EXPECT_EQ(child.m_nWhiteFiguresCaptured, 1);
}

TEST(BlackMove, CastlingRightsAndRookCheck) {
  TOwnedChessboard position = FENPosition("r3k2r/8/8/8/8/8/8/3K4 b kq -", 10);
  TPlayed queenSide = Play(*position, "e8c8");
  ASSERT_EQ(queenSide.m_nResult, MM_MADE);
  EXPECT_EQ(queenSide.m_pChild->m_Board[SquareOf("d8")], BLACK_ROOK);
  EXPECT_EQ(queenSide.m_pChild->m_WhiteKingChecker, SquareOf("d8"));  // along the d-file

  // After these four moves the figures stand as at the start, yet castling is refused: the rook
  // from h8 has moved, and its return does not restore the right.
  TChessboard* line = &*position;
  for (const char* move : {"h8h7", "d1c1", "h7h8", "c1d1"}) line = Play(*line, move).m_pChild;
  EXPECT_EQ(Play(*line, "e8g8").m_nResult, MM_NOTMADE);
}

TEST(BlackMove, DirectAndUncoveredCheckGiveDoubleCheck) {
  TOwnedChessboard position = FENPosition("4k3/8/8/1q6/8/1n6/8/1K6 b - -", 10);
  TPlayed played = Play(*position, "b3d2");  // the knight checks and opens the queen's file
  ASSERT_EQ(played.m_nResult, MM_MADE);
  // With two checkers no single square can name them, so the field holds CHECKER_DOUBLE.
  EXPECT_EQ(played.m_pChild->m_WhiteKingChecker, CHECKER_DOUBLE);
}

TEST(BlackMove, KnownLegalSkipsTheKingsSafety) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/3RK3 b - -", 10);
  // The king would step onto the file of the rook d1. With true as second argument the caller
  // vouches for legality, so the same move is made unchecked; pass it only for moves already known
  // to be legal.
  EXPECT_EQ(Play(*position, "e8d8").m_nResult, MM_NOTMADE);
  TChessboard& child = PlyCopy(*position);
  TMove move = MakeMove("e8d8");
  EXPECT_EQ(child.MakeBlackMove(move, true), MM_MADE);
}

TEST(BlackMove, CountersStopAtThree) {
  TOwnedChessboard promotions = FENPosition("4k3/8/8/8/8/8/p7/4K3 b - -", 10);
  // The count sits in the two lowest bits. It is full at 3, and one more would carry into the next
  // bit, so the promotion must leave it alone.
  promotions->m_wFlags2 |= 3;
  EXPECT_EQ(Play(*promotions, "a2a1q").m_pChild->m_wFlags2 & F2_PROMOTED_BLACK_FIGURES, 3);

  TOwnedChessboard captures = FENPosition("4k3/8/8/8/8/8/rrrr4/NNNN3K b - -", 15);
  TChessboard* line = &*captures;
  for (const char* move : {"a2a1", "h1g1", "b2b1", "g1h1", "c2c1", "h1g1", "d2d1"}) {
    TPlayed played = Play(*line, move);
    // Not compared with MM_MADE, because the last capture leaves White a bare king and the result
    // may then be MM_DEFENDS.
    ASSERT_NE(played.m_nResult, MM_NOTMADE) << move;
    line = played.m_pChild;
  }
  EXPECT_EQ(line->m_nWhiteFiguresCaptured, 3);
  EXPECT_EQ(line->m_aFigureCounts[FC_WHITE_KNIGHTS], 0);
}

TEST(BlackMove, CaptureKeepsTheWhiteListsExact) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/r7/R5RK b - -", 10);
  TPlayed played = Play(*position, "a2a1");
  ASSERT_EQ(played.m_nResult, MM_MADE);
  ASSERT_TRUE(played.m_pChild->m_bFigureListsValid);
  EXPECT_EQ(played.m_pChild->m_aFigureCounts[FC_WHITE_ROOKS], 1);
  // The surviving rook must stand in the first place, whichever place the taken one had, so that
  // the first m_aFigureCounts entries are the rooks on the board.
  EXPECT_EQ(played.m_pChild->m_aWhiteRooks[0], SquareOf("g1"));
}

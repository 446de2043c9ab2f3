/*
 * Plays moves through the register-search move makers and checks their verdicts on small
 * positions. Each case builds a board from FEN text, asks it for its next-ply board and makes the
 * move there. The first test reaches the same squares through two different histories, the second
 * varies the plies and the material left after a capture.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "registers/global/global_register.h"
#include "support/positions.h"

namespace {

TMove MoveOf(const char* from, const char* to) {
  TMove move{};
  move.m_From = TSquare(SquareOf(from));
  move.m_To = TSquare(SquareOf(to));
  return move;
}

TEST(RegisterSearchMoves, CastlingAfterTheRookCornerWasLeftAndCameBack) {
  TOwnedChessboard start = FENPosition("4k3/8/8/8/8/8/8/4K2R w K - 0 1", 9);
  TMove castling = MoveOf("e1", "g1");
  EXPECT_TRUE(start->CopyToNextPly().MakeWhiteMoveForRegisterSearch(castling));
  // Rh2, Kd8, Rh1, Ke8: the rook stands in its corner again.
  TChessboard* position = start.get();
  // After these four plies the squares and the side to move are those of the start, so only the
  // history can make the second castling fail.
  const char* line[][2] = {{"h1", "h2"}, {"e8", "d8"}, {"h2", "h1"}, {"d8", "e8"}};
  for (int i = 0; i < 4; ++i) {
    TChessboard& next = position->CopyToNextPly();
    TMove move = MoveOf(line[i][0], line[i][1]);
    // The comparison with MM_MADE belongs to White's call alone. Black's result is taken as a
    // truth value.
    ASSERT_TRUE(i % 2 ? next.MakeBlackMove_Ctl(move, false) : next.MakeWhiteMove_Ctl(move) == MM_MADE);
    position = &next;
  }
  castling = MoveOf("e1", "g1");
  EXPECT_FALSE(position->CopyToNextPly().MakeWhiteMoveForRegisterSearch(castling));
}

TEST(RegisterSearchMoves, MaterialVerdictsOfCaptures) {
  // Knight takes the last black figure: no mate left with plies to spare.
  for (const uint16_t plies : {9, 1}) {
    TOwnedChessboard position = FENPosition("8/8/8/8/k7/8/3r4/1N5K w - - 0 1", plies);
    TMove capture = MoveOf("b1", "d2");
    // King and knight cannot mate a bare king, so the capture is refused at 9 plies but accepted
    // at 1.
    EXPECT_EQ(position->CopyToNextPly().MakeWhiteMoveForRegisterSearch(capture), plies == 1);
  }
  struct TCase {
    const char* m_sFEN;
    const char* m_sFrom;
    const char* m_sTo;
    uint8_t m_nResult;
  };
  const TCase cases[] = {
      {"8/8/8/8/8/8/1k6/QB5K b - - 0 1", "b2", "a1", MM_DEFENDS},  // a lone bishop is left
      {"8/8/8/7Q/8/8/1k6/1B5K b - - 0 1", "b2", "b1", MM_MADE},     // the queen is left
      {"8/8/8/8/8/8/1k6/R6K b - - 0 1", "b2", "c2", MM_MADE},       // no capture
      {"8/8/8/8/8/8/1k6/R6K b - - 0 1", "b2", "b1", MM_NOTMADE},    // into the rook's check
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_sFEN);
    TOwnedChessboard position = FENPosition(c.m_sFEN, 8);
    TMove move = MoveOf(c.m_sFrom, c.m_sTo);
    EXPECT_EQ(position->CopyToNextPly().MakeBlackMoveForRegisterSearch(move), c.m_nResult);
  }
}

}  // namespace

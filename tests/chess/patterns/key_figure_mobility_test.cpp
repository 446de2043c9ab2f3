#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Black's remaining play in the sea-snake bind.

TEST(KeyFigureMobility, MovableBlackPawns) {
  struct Case {
    const char* fen;
    uint8_t expected;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/3p4/8/8/K7 b - -", 1, "a free push"},
      {"7k/8/8/8/8/3p4/3P4/K7 b - -", 0, "blocked, nothing to take"},
      {"8/8/8/8/1k6/2p5/3B4/K7 b - -", 1, "pinned on the diagonal, it takes the bishop along it"},
      {"8/8/8/8/1k6/2p5/3B2N1/K7 b - -", 1, "the pin forbids only the push"},
      {"8/8/8/8/k1p4R/8/8/K7 b - -", 0, "pinned on the rank: no move at all"},
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    EXPECT_EQ(position->CountMovableBlackPawns(NO_SQUARE), c.expected) << c.why;
  }
}

TEST(KeyFigureMobility, APushOntoAKeySquareDoesNotCountUnderTheSeaSnake) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/3p4/8/8/K7 b - -", 10);
  position->m_pSearchData->m_SeaSnakeRecord.m_nPendulumSquare = TSquare(SquareOf("d3"));
  EXPECT_EQ(position->CountMovableBlackPawns(NO_SQUARE), 1);
  position->m_SpecialHeuristics |= SH_SEASNAKE;
  EXPECT_EQ(position->CountMovableBlackPawns(NO_SQUARE), 0);
  EXPECT_EQ(position->CountMovableBlackPawns(TSquare(SquareOf("d4"))), 0);
}

TEST(KeyFigureMobility, SecondRankPawnsCountTheirCapturesEvenWhenPinned) {
  // The pawn d2 is blocked by the rook d1 but takes the knight e1.
  TOwnedChessboard position = FENPosition("8/8/8/8/8/8/3p4/K2RN2k b - -", 10);
  EXPECT_EQ(position->CountMovableBlackPawnsOnSecondRank(), 1);
  TOwnedChessboard blocked = FENPosition("8/8/8/8/8/8/3p4/K2R3k b - -", 10);
  EXPECT_EQ(blocked->CountMovableBlackPawnsOnSecondRank(), 0);
}

TEST(KeyFigureMobility, APawnThreatensAnOfficerNotAPawn) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool expected;
  } cases[] = {
      {"7k/8/8/8/3p4/2N5/8/K7 w - -", "d4", true},
      {"7k/8/8/8/3p4/2P5/8/K7 w - -", "d4", false},
      {"7k/8/8/8/3p4/8/4B3/K7 w - -", "d4", true},  // one more step attacks the bishop; the king is far away
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    position->m_LastMove = TMove{TSquare(SquareOf(c.pawn) + 8), TSquare(SquareOf(c.pawn)), 0, 0};
    EXPECT_EQ(position->DoesLastBlackPawnMoveThreatenWhiteOfficer(), c.expected) << c.fen;
  }
}

TEST(KeyFigureMobility, TheKeyFigureShuttlesFreelyButItsCapturesMustLose) {
  // The rook a8 is the key figure (A a8, B b8); the black king h8 cannot
  // move, and the rook's quiet moves are not tried under the sea-snake.
  TOwnedChessboard position = FENPosition("r6k/6R1/6K1/8/8/8/8/8 b - -", 10);
  TSeaSnakeRecord& record = position->m_pSearchData->m_SeaSnakeRecord;
  record.m_nPendulumSquare = TSquare(SquareOf("a8"));
  record.m_nPendulumOtherSquare = TSquare(SquareOf("b8"));
  record.m_nPendulumFigure = BLACK_ROOK;
  position->m_SpecialHeuristics |= SH_SEASNAKE;
  EXPECT_TRUE(position->DoAllBlackMovesExceptKeyFigureAllowQuickMate(nullptr));
  position->m_SpecialHeuristics &= ~SH_SEASNAKE;
  EXPECT_FALSE(position->DoAllBlackMovesExceptKeyFigureAllowQuickMate(nullptr)) << "without a key figure the rook's moves are tried, and they escape";
}

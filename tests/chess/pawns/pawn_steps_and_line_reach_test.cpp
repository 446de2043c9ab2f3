#include <gtest/gtest.h>

#include "support/positions.h"

// A black pawn's step, line costs, the two-move reach of a white rook or
// queen and the sole guard of a black king's flight.

TEST(BlackPawnStep, WhatThePromotionKeeps) {
  struct Case {
    const char* fen;
    const char* target;
    bool safe;
    uint8_t gain;
  } cases[] = {
      {"4k3/8/8/8/8/8/3p4/K7 b - -", "d1", true, 8},      // nothing of White's reaches d1
      {"3rk3/8/8/8/8/2N5/3p4/K7 b - -", "d1", true, 2},   // the knight takes and the rook retakes
      {"4k3/8/8/7b/8/2N5/2Kp4/8 b - -", "d1", false, 0},  // knight and king against the bishop: 3 is not above 3
      {"4k3/8/8/8/8/2N5/3p4/K7 b - -", "d1", false, 0},   // the knight takes for nothing
      {"4k3/8/8/8/8/8/2Kp4/8 b - -", "d1", false, 0},     // the king takes, nothing defends
      {"8/8/8/8/8/8/k2p3R/5K2 b - -", "d1", false, 0},    // pinned along the second rank
      {"2k5/8/8/8/8/8/3p4/2R3K1 b - -", "d1", false, 0},  // in check, and d1 is not the checker
      {"2k5/8/8/8/8/8/3p4/2R3K1 b - -", "c1", true, 8},   // taking the checker on c1
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int target = SquareOf(c.target);
    const auto step = position->EvaluateBlackPawnStep(3, 1, FileOf(target), RankOf(target));
    EXPECT_EQ(step.m_bSafe, c.safe) << c.fen << " " << c.target;
    EXPECT_EQ(step.m_nGain, c.gain) << c.fen << " " << c.target;
    EXPECT_EQ(position->m_Board[SquareOf("d2")], BLACK_PAWN) << "the pawn is put back";
  }
}

TEST(LineObstructionCost, WhatStandsBetween) {
  struct Case {
    const char* fen;
    const char* from;
    const char* to;
    uint8_t cost;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/K7 w - -", "c1", "c2", 0},            // neighbours: nothing between
      {"4k3/8/8/3p4/2p5/2P5/8/K7 w - -", "c1", "c6", 16},     // a stuck white pawn, a defended black pawn
      {"4k3/8/8/8/2pp4/2P5/8/K7 w - -", "c1", "c6", 2},       // c3 can take d4; c4 undefended
      {"4k3/8/8/8/8/8/1N6/K7 w - -", "a1", "c3", 1},          // a diagonal walk
  };
  for (const auto& c : cases) {
    const int from = SquareOf(c.from), to = SquareOf(c.to);
    EXPECT_EQ(FENPosition(c.fen)->CountLineObstructionCost(FileOf(from), RankOf(from), FileOf(to), RankOf(to)), c.cost)
        << c.fen;
  }
}

TEST(WhiteTwoMoveReach, AlongTheTargetsFileOrRank) {
  struct Case {
    const char* fen;
    const char* target;
    const char* figure;
    bool viaFile;
    bool reaches;
  } cases[] = {
      {"4k3/8/8/8/8/P7/8/R3K3 w - -", "a6", "a1", true, true},      // the own pawn between steps aside
      {"4k3/8/8/8/P7/P7/8/R3K3 w - -", "a6", "a1", true, false},    // two figures between
      {"4k3/8/8/8/8/p7/8/R3K3 w - -", "a6", "a1", true, true},      // an undefended black pawn is taken
      {"4k3/8/8/8/1p6/p7/8/R3K3 w - -", "a6", "a1", true, false},   // a defended one is not
      {"4k3/8/8/8/8/8/4K3/7R w - -", "a6", "h1", true, true},       // by way of a1
      {"r3k3/8/8/8/8/8/4K3/7R w - -", "a6", "h1", true, false},     // a1 guarded by the rook a8
      {"4k3/8/8/8/8/1n6/4K3/7R w - -", "a6", "h1", true, false},    // a1 guarded by the knight
      {"4k3/8/8/8/8/1n6/4K3/7Q w - -", "a6", "h1", true, true},     // the queen goes by way of a8
      {"4k3/8/8/8/8/8/4K3/7B w - -", "a6", "h1", true, false},      // a bishop never ends along a file
      {"8/8/4k3/8/8/8/8/r3K2Q w - -", "c8", "h1", false, true},     // by way of h8, then along the rank
      {"4k3/8/8/8/4r3/8/4R3/4K3 w - -", "a2", "e2", false, false},  // pinned on the e-file
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int target = SquareOf(c.target);
    const bool reaches =
        c.viaFile ? position->CanWhiteFigureReachSquareViaFile(FileOf(target), RankOf(target), SquareOf(c.figure))
                  : position->CanWhiteFigureReachSquareViaRank(FileOf(target), RankOf(target), SquareOf(c.figure));
    EXPECT_EQ(reaches, c.reaches) << c.fen << " " << c.target;
  }
}

TEST(SoleGuardOfBlackKingFlight, FirstFlightOnlyThisFigureHolds) {
  TSquareSet found;
  TOwnedChessboard alone = FENPosition("R6k/6pp/8/8/8/8/8/K7 b - -");
  EXPECT_EQ(alone->FindBlackKingFlightGuardedOnlyBy(SquareOf("a8"), found), 1);
  ASSERT_EQ(found.m_nCount, 1);
  EXPECT_EQ(found.m_aSquares[0], SquareOf("g8"));
  EXPECT_TRUE(alone->IsSoleWhiteGuardOfBlackKingFlight(0, 7));
  // A second guard, or a black figure on the square, and it is no flight the rook alone holds.
  EXPECT_EQ(FENPosition("R6k/4N1pp/8/8/8/8/8/K7 b - -")->FindBlackKingFlightGuardedOnlyBy(SquareOf("a8"), found), 0);
  EXPECT_EQ(found.m_nCount, 0);
  EXPECT_FALSE(FENPosition("R5nk/6pp/8/8/8/8/8/K7 w - -")->IsSoleWhiteGuardOfBlackKingFlight(0, 7));
}

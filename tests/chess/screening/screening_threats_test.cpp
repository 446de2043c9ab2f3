#include <gtest/gtest.h>

#include "support/positions.h"

TEST(ScreeningThreats, PinnedBlackFigureOnARank) {
  struct Case {
    const char* fen;
    const char* from;
    const char* pinned;  // nullptr: none
  } cases[] = {
      {"4k3/3n4/8/8/B7/8/8/4K3 w - -", "a7", "d7"},     // the knight pinned on the diagonal a4-e8
      {"4k3/3n4/8/8/8/8/8/4K3 w - -", "a7", nullptr},   // nothing pins it
      {"1r2k3/8/8/8/8/8/8/R3K3 w - -", "a8", nullptr},  // a pin along the walked rank is not reported
      {"4k3/4n3/8/8/8/8/8/4RK2 w - -", "e5", nullptr},  // the square on the king's file
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->FindPinnedBlackFigureOnRank(SquareOf(c.from)), c.pinned ? SquareOf(c.pinned) : 0) << c.fen;
  }
}

TEST(ScreeningThreats, WhatABlackFigureAttacks) {
  // The rook a1 looks through the knight c1 at the queen e1, two steps from the king f3.
  TOwnedChessboard position = FENPosition("8/8/8/8/8/5k2/8/r1N1Q2K b - -");
  EXPECT_TRUE(position->DoesBlackFigureAttackWhiteFigureNearBlackKing(SquareOf("a1")));
  EXPECT_TRUE(position->DoesBlackFigureAttackWhiteOfficer(SquareOf("a1")));
  // A knight next to its own figures attacks nothing white.
  TOwnedChessboard knight = FENPosition("7k/8/8/8/2b5/8/1n6/K7 b - -");
  EXPECT_FALSE(knight->DoesBlackFigureAttackWhiteOfficer(SquareOf("b2")));
  // A black figure stops the line: the rook a1 does not see past the bishop c1.
  TOwnedChessboard blocked = FENPosition("8/8/8/8/8/5k2/8/r1b1Q2K b - -");
  EXPECT_FALSE(blocked->DoesBlackFigureAttackWhiteOfficer(SquareOf("a1")));
}

TEST(ScreeningThreats, ThreatScoresOfListedFigures) {
  struct Case {
    const char* fen;
    const char* listed;
    bool flag;
    int score;
    int graded;
  } cases[] = {
      // A queen attacked by an unpinned bishop counts with the flag, defended or not.
      {"4k3/8/4p3/3q4/8/1B6/8/4K3 w - -", "d5", true, 20, 18},
      // A bishop with no rook or queen left weighs as a rook.
      {"4k3/8/8/3b4/8/4N3/8/4K3 w - -", "d5", false, 12, 10},
      // A rook hit twice and defended only by the queen: the queen is worth more than a knight.
      {"3qk3/8/8/3r4/8/1B2N3/8/4K3 w - -", "d5", false, 12, 10},
      // ... defended only by a pawn it does not count.
      {"4k3/8/4p3/3r4/8/1B2N3/8/4K3 w - -", "d5", false, 0, 0},
      // ... hit once and defended once it does not count.
      {"3qk3/8/8/3r4/8/4N3/8/4K3 w - -", "d5", false, 0, 0},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const uint8_t squares[1] = {static_cast<uint8_t>(SquareOf(c.listed))};
    const uint8_t flags[1] = {static_cast<uint8_t>(c.flag)};
    EXPECT_EQ(position->GetMaxThreatScoreOnListedFigures(1, squares, flags, 0, false), c.score) << c.fen;
    EXPECT_EQ(position->GetMaxThreatScoreOnListedFigures(1, squares, flags, 0, true), c.graded) << c.fen;
  }
  TOwnedChessboard empty = FENPosition("4k3/8/8/8/8/8/8/4K3 w - -");
  const uint8_t square[1] = {static_cast<uint8_t>(SquareOf("d5"))}, flag[1] = {0};
  EXPECT_EQ(empty->GetMaxThreatScoreOnListedFigures(1, square, flag, 0, false), 0) << "an empty square is skipped";
}

#include <gtest/gtest.h>

#include <vector>

#include "support/positions.h"

TEST(KingForks, TargetsAroundTheKingsStep) {
  struct Case {
    const char* fen;
    const char* step;
    bool decisive;
  } cases[] = {
      // Three undefended officers and no black queen: decisive without a parry search.
      {"7k/8/8/8/8/3nbn2/8/4K3 w - -", "e2", true},
      // One target is no fork.
      {"7k/8/8/8/8/3n4/8/4K3 w - -", "e2", false},
      // The knight d2 stands beside the king already: only f3 is a new target.
      {"7k/8/8/8/8/5n2/3n4/4K3 w - -", "e2", false},
      // A defended officer is no target: the rook d3 covers e3.
      {"7k/8/8/8/8/3rb3/8/4K3 w - -", "e2", false},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const int step = SquareOf(c.step);
    EXPECT_EQ(position->IsWhiteKingForkSquare(FileOf(step), RankOf(step)), c.decisive) << c.fen;
  }
}

TEST(KingForks, BlackParriesADoubleThreat) {
  // The king b4 hits the knight b5 and the bishop c4; the bishop steps to a6
  // and guards the knight where White cannot take it.
  TOwnedChessboard position = FENPosition("7k/8/8/1n6/1Kb5/8/8/8 b - -", 10);
  const uint8_t targets[2] = {static_cast<uint8_t>(SquareOf("b5")), static_cast<uint8_t>(SquareOf("c4"))};
  EXPECT_TRUE(position->CanBlackParryDoubleThreat(2, targets));
  EXPECT_FALSE(position->CanBlackParryDoubleThreat(1, targets)) << "a pair only";
  // Two promotion squares cannot both be held.
  TOwnedChessboard promotions = FENPosition("2r4k/PP6/8/8/8/8/8/K7 b - -", 10);
  const uint8_t squares[2] = {static_cast<uint8_t>(SquareOf("a8")), static_cast<uint8_t>(SquareOf("b8"))};
  EXPECT_FALSE(promotions->CanBlackParryDoubleThreat(2, squares));
}

TEST(KingForks, WhatABlackMoveAttacks) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/3b4/8/1N6/K7 b - -");
  // The bishop d4 slides away from b2 along their diagonal: its old square blocks.
  EXPECT_FALSE(position->DoesBlackMoveAttackSquare(SquareOf("b2"), MakeMove("d4e5")));
  EXPECT_TRUE(position->DoesBlackMoveAttackSquare(SquareOf("b2"), MakeMove("d4c3")));
  // A knight leaving the line between the rook h4 and the target a4 uncovers it.
  TOwnedChessboard uncover = FENPosition("7k/8/8/8/N3n2r/8/8/K7 b - -");
  EXPECT_TRUE(uncover->DoesBlackMoveUncoverLineToSquare(MakeMove("e4d6"), SquareOf("a4")));
  EXPECT_FALSE(uncover->DoesBlackMoveUncoverLineToSquare(MakeMove("e4d6"), SquareOf("h1")));
}

TEST(KingForks, CentralBlackOfficers) {
  TOwnedChessboard position = FENPosition("k7/8/8/8/3n4/2rr4/1nn5/7K w - -");
  uint8_t squares[16];
  const uint8_t count = position->ListBlackOfficersControllingCentre(squares);
  EXPECT_EQ(std::vector<uint8_t>(squares, squares + count),
            (std::vector<uint8_t>{uint8_t(SquareOf("c2")), uint8_t(SquareOf("d3")), uint8_t(SquareOf("d4"))}));
  TOwnedChessboard rooks = FENPosition("k3r3/8/8/8/r7/8/8/7K w - -");
  EXPECT_EQ(rooks->ListBlackOfficersControllingCentre(squares), 2) << "e8 down the file, a4 along the rank";
  TOwnedChessboard blocked = FENPosition("k3r3/4p3/8/8/rp6/8/8/7K w - -");
  EXPECT_EQ(blocked->ListBlackOfficersControllingCentre(squares), 0);
}

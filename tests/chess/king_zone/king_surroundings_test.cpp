/*
 * Checks how many neighbours a square has, how far Black's own figures shut in their king, how
 * White's pressure on it scores and how a move list is thinned to captures beside it.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// The black king's surroundings.

TEST(KingSurroundings, SquareNeighbours) {
  for (const auto& [name, expected] : {std::pair{"a1", 3}, {"h8", 3}, {"a4", 5}, {"e1", 5}, {"b2", 8}, {"g7", 8}})
    EXPECT_EQ(TChessboard::CountSquareNeighbours(SquareOf(name)), expected) << name;
}

TEST(KingSurroundings, CrowdedAndWalledIn) {
  TOwnedChessboard corner = FENPosition("6rk/6pp/8/8/8/8/8/K7 b - -", 10);
  EXPECT_TRUE(corner->IsBlackKingWalledInByOwnFigures());
  EXPECT_FALSE(corner->HasFewBlackFiguresAroundBlackKing());
  TOwnedChessboard edge = FENPosition("3rk3/8/8/8/8/8/8/K7 b - -", 10);
  EXPECT_TRUE(edge->HasFewBlackFiguresAroundBlackKing());
  EXPECT_FALSE(edge->IsBlackKingWalledInByOwnFigures());
}

TEST(KingSurroundings, PressureAndCapturesNearTheKing) {
  TOwnedChessboard quiet = FENPosition("7k/8/8/8/8/8/8/K7 b - -", 10);
  EXPECT_LE(quiet->ScoreWhitePressureOnBlackKingZone(), 0);
  TOwnedChessboard pressed = FENPosition("7k/8/5QK1/8/8/8/8/8 b - -", 10);
  EXPECT_GT(pressed->ScoreWhitePressureOnBlackKingZone(), 4);

  // Only the capture of the rook beside the black king is kept.
  TOwnedChessboard captures = FENPosition("6rk/8/8/8/8/1n6/8/KR4R1 w - -", 9);
  // The list is cut in place: b1b3 takes an officer too far from h8, a1a2 takes nothing, so g1g8
  // moves from the second slot to the first and the new length is 1.
  TMove moves[] = {MakeMove("b1b3"), MakeMove("g1g8"), MakeMove("a1a2")};
  EXPECT_EQ(captures->RemoveMovesNotTakingOfficerNearBlackKing(moves, 3), 1);
  EXPECT_EQ(MoveText(moves[0]), "g1g8");
}

#include "board/text/position_text.h"

#include <gtest/gtest.h>

#include "support/positions.h"

TEST(Placement, DecodesOneRankAtATime) {
  TFigureCode codes[8];
  const std::string placement = "r3k2r/pp/3Kq3p2/8";
  size_t next = DecodePlacementRank(placement, 0, codes);
  EXPECT_EQ(next, 6u);
  const TFigureCode first[8] = {BLACK_ROOK, EMPTY, EMPTY, EMPTY, BLACK_KING, EMPTY, EMPTY, BLACK_ROOK};
  EXPECT_TRUE(std::equal(codes, codes + 8, first));
  // A short rank is filled with empty squares.
  next = DecodePlacementRank(placement, next, codes);
  const TFigureCode second[8] = {BLACK_PAWN, BLACK_PAWN, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY, EMPTY};
  EXPECT_TRUE(std::equal(codes, codes + 8, second));
  // A long rank stops after eight squares.
  next = DecodePlacementRank(placement, next, codes);
  EXPECT_EQ(codes[3], WHITE_KING);
  EXPECT_EQ(codes[4], BLACK_QUEEN);
  EXPECT_EQ(codes[7], EMPTY);
  EXPECT_EQ(placement.substr(next), "8");
  // Characters that are no figure letters are empty squares.
  DecodePlacementRank("K?x1Q", 0, codes);
  const TFigureCode odd[8] = {WHITE_KING, EMPTY, EMPTY, EMPTY, WHITE_QUEEN, EMPTY, EMPTY, EMPTY};
  EXPECT_TRUE(std::equal(codes, codes + 8, odd));
  EXPECT_EQ(DecodePlacementRank("K6k", 0, codes), 3u);
}

TEST(Placement, MovesFiguresByOneSquare) {
  const std::string placement = "k7/8/8/8/8/8/8/6RK";
  int dropped = -1;
  EXPECT_EQ(ShiftPlacementRight(placement, dropped), "1k6/8/8/8/8/8/8/7R");
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(ShiftPlacementLeft(placement, dropped), "8/8/8/8/8/8/8/5RK1");
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(ShiftPlacementUp(placement, dropped), "8/8/8/8/8/8/6RK/8");
  EXPECT_EQ(dropped, 1);
  EXPECT_EQ(ShiftPlacementDown(placement, dropped), "8/k7/8/8/8/8/8/8");
  EXPECT_EQ(dropped, 2);
}

TEST(Placement, CountsDifferencesFromThePosition) {
  TChessboard board = MakePosition("Kg1 Rh2 Bc4 kg8 pa7 ph7");
  const std::string own = board.GetFEN(true);
  EXPECT_EQ(board.CountPlacementDifferences(own, false), 0);
  EXPECT_EQ(board.CountPlacementDifferences(own, true), 0);
  // The bishop on another square counts once; a missing pawn once.
  EXPECT_EQ(board.CountPlacementDifferences("6k1/p6p/8/8/8/3B4/7R/6K1", false), 1);
  EXPECT_EQ(board.CountPlacementDifferences("6k1/7p/8/8/2B5/8/7R/6K1", false), 1);
  // The same placement one file right: with shifts, the figures that fell
  // off the h-file (the pawn and the rook).
  int dropped = 0;
  const std::string right = ShiftPlacementRight(own, dropped);
  EXPECT_EQ(dropped, 2);
  EXPECT_GT(board.CountPlacementDifferences(right, false), 2);
  EXPECT_EQ(board.CountPlacementDifferences(right, true), 2);
  // Mirrored left to right: one for the mirror.
  EXPECT_EQ(board.CountPlacementDifferences("1k6/p6p/8/8/5B2/8/R7/1K6", true), 1);
  // An empty placement is as far as the figures on the board.
  EXPECT_EQ(board.CountPlacementDifferences("", false), 6);
}

TEST(Placement, PlausibilityOfAPlacement) {
  EXPECT_TRUE(IsFenPlacementPlausible("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  EXPECT_TRUE(IsFenPlacementPlausible("8/8/8/8/8/8/8/K6k"));
  EXPECT_TRUE(IsFenPlacementPlausible("9/8/8/8/8/8/8/K5k"));  // only the total counts
  EXPECT_FALSE(IsFenPlacementPlausible("8/8/8/8/8/8/8/K5K"));
  EXPECT_FALSE(IsFenPlacementPlausible("8/8/8/8/8/8/8/KK5k"));
  EXPECT_FALSE(IsFenPlacementPlausible("8/8/8/8/8/8/K6k"));
  EXPECT_FALSE(IsFenPlacementPlausible("8/8/8/8/8/8/8/K6k1"));
  EXPECT_FALSE(IsFenPlacementPlausible("8/8/8/8/8/8/8/K06k"));
}

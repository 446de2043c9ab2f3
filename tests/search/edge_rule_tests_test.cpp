#include <gtest/gtest.h>

#include "board/bitboards.h"
#include "board/results.h"
#include "support/positions.h"

// The tests the king-on-the-edge rules ask, on positions that show each case.

namespace {

TEST(EdgeRuleTests, AllBlackRepliesLeadToMate) {
  struct TCase {
    const char* fen;
    bool bMated;
  };
  const TCase cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", true},    // checkmated already
      {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", false},   // stalemate
      {"7k/8/6K1/8/8/8/8/R7 b - - 0 1", true},     // Kg8, Ra8 mate
      {"7k/8/6K1/8/8/8/p7/R7 b - - 0 1", false},   // after Kg8 the pawn blocks the rook's file
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 2);
    EXPECT_EQ(position->DoAllBlackRepliesLeadToMate(), c.bMated) << c.fen;
  }
}

TEST(EdgeRuleTests, CaptureLeavesBlackOfficersBoxedIn) {
  struct TCase {
    const char* fen;
    const char* move;
    bool bBoxed;
  };
  const TCase cases[] = {
      {"k7/8/8/8/8/8/1n6/1R5K w - - 0 1", "b1b2", true},        // the last officer taken
      {"bk6/pp6/8/8/8/8/1n6/1R5K w - - 0 1", "b1b2", true},     // the bishop on a8 is walled in
      {"b1k5/1p6/8/8/8/8/1n6/1R5K w - - 0 1", "b1b2", true},
      {"b1k5/8/8/8/8/8/1n6/1R4K1 w - - 0 1", "b1b2", false},    // b7 is free for the bishop
      {"k7/8/8/8/8/8/1p6/1R5K w - - 0 1", "b1b2", false},       // a pawn is no officer
      {"k7/8/8/8/8/8/1n6/1R5K w - - 0 1", "h1g1", false},       // no capture
  };
  for (const TCase& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 5);
    const TPlayed played = Play(*start, c.move);
    ASSERT_EQ(played.m_nResult, MM_MADE) << c.fen << " " << c.move;
    EXPECT_EQ(played.m_pChild->DidWhiteCaptureLeaveBlackOfficersBoxedIn(), c.bBoxed) << c.fen << " " << c.move;
  }
}

TEST(EdgeRuleTests, KingRouteLengthOverAllowedSquares) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 5);
  const TBitboard all = ~TBitboard(0);
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 7, 7, all), 7);
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 0, 0, all), 0);
  // A wall along the fourth rank but for h4: the king goes round by it.
  const TBitboard wallWithGap = all & ~(RankSquares(3) & ~SquareBit(SquareOf("h4")));
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 0, 7, wallWithGap), 14);
  EXPECT_EQ(position->FindKingRouteLength(0, 0, 0, 7, all & ~RankSquares(3)), KING_ROUTE_NONE);
}

TEST(EdgeRuleTests, WhiteOccupiesOrWinsASquare) {
  struct TCase {
    const char* fen;
    const char* square;
    bool bWins;
  };
  const TCase cases[] = {
      {"7k/8/8/8/8/8/8/K6R w - - 0 1", "d1", true},      // the rook moves there
      {"7k/8/8/8/8/8/8/K6R w - - 0 1", "d4", false},     // nothing reaches it
      {"7k/8/8/8/3p4/8/8/K2R4 w - - 0 1", "d4", true},   // the rook takes the pawn
      {"7k/8/8/8/3p4/4P3/8/K7 w - - 0 1", "d4", false},  // only a pawn takes it
      {"7k/8/8/8/3p4/8/8/K6R w - - 0 1", "h1", false},   // a white figure stands there
      {"4r2k/8/8/8/3p4/8/8/3RK3 w - - 0 1", "d4", false},  // in check from e8: only the king may act
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->CanWhiteOccupyOrWinSquare(FileOf(square), RankOf(square)), c.bWins) << c.fen << " " << c.square;
  }
}

}  // namespace

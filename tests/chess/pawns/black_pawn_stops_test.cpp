#include <gtest/gtest.h>

#include "support/positions.h"

// Stopping a black pawn on its way down, and the shallow mate finder of the
// rook block.

namespace {

struct TStopResult {
  uint8_t stopped;
  std::vector<TSquare> stoppers;
  TSquare rook;
};

TStopResult StopPawn(const char* fen, const char* pawn, uint8_t flags = 0) {
  TOwnedChessboard position = FENPosition(fen);
  const TSquareSet known{};
  TSquareSet stoppers;
  TSquare rook = 0;
  const int square = SquareOf(pawn);
  const uint8_t stopped = position->CanWhiteStopBlackPawn(
      FileOf(square), RankOf(square),
      {.m_KnownPawns = known, .m_Stoppers = stoppers, .m_RookSquare = rook, .m_Flags = flags,
       .m_bSkipFirstStepCaptures = false});
  return {stopped, {stoppers.m_aSquares, stoppers.m_aSquares + stoppers.m_nCount}, rook};
}

}  // namespace

TEST(WhiteStopsBlackPawn, BlockersGuardsAndCaptures) {
  struct Case {
    const char* fen;
    const char* pawn;
    uint8_t stopped;
    std::vector<TSquare> stoppers;
  } cases[] = {
      {"4k3/8/8/8/4p3/4P3/8/K7 w - -", "e4", 1, {20}},    // blocked by the pawn e3, recorded
      {"4k3/8/8/8/4p3/4B3/8/K7 w - -", "e4", 1, {}},      // any figure in front blocks
      {"4k3/8/8/8/4p3/3N4/8/K7 w - -", "e4", 0, {}},      // it takes the knight and runs
      {"4k3/8/8/8/4p3/8/3P4/K7 w - -", "e4", 1, {11}},    // the pawn d2 guards e3
      {"4k3/8/8/8/4p3/8/8/K7 w - -", "e4", 0, {}},        // nothing in its way
  };
  for (const auto& c : cases) {
    const TStopResult result = StopPawn(c.fen, c.pawn);
    EXPECT_EQ(result.stopped, c.stopped) << c.fen;
    EXPECT_EQ(result.stoppers, c.stoppers) << c.fen;
    EXPECT_EQ(result.rook, NO_SQUARE) << c.fen;
  }
}

TEST(WhiteStopsBlackPawn, RookBlockOnlyWhenEveryReplyIsMated) {
  // Ra1 blocks the pawn a2, but the black king walks off unmated.
  const TStopResult free = StopPawn("k7/8/8/8/8/2K5/p7/7R w - -", "a2");
  EXPECT_EQ(free.stopped, 0);
  EXPECT_EQ(free.rook, NO_SQUARE);
  EXPECT_EQ(StopPawn("k7/8/8/8/8/2K5/p7/7R w - -", "a2", 0x80).stopped, 0) << "bit 7: no rook block";
}

TEST(ShallowMateFinder, NeverAStalemate) {
  TMove found{};
  // Bd4 leaves the king a8 without a move: stalemate, not mate.
  EXPECT_FALSE(FENPosition("k7/2K5/8/8/8/8/7B/8 w - -", 3)->FindMatingWhiteMoveShallow(found));
  EXPECT_TRUE(FENPosition("k7/2K5/8/8/8/8/8/1Q6 w - -", 3)->FindMatingWhiteMoveShallow(found));
}

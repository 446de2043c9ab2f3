#include <gtest/gtest.h>

#include "support/positions.h"

// Pawn races and the promotion checks, on the positions that show each rule.

TEST(WhitePawnPromotesInTime, SeventhRankSquareRuleAndLoneBishop) {
  struct Case {
    const char* fen;
    const char* pawn;
    uint16_t plies;
    bool inTime;
  } cases[] = {
      {"8/K3P2r/8/8/8/8/8/k7 w - -", "e7", 9, true},    // e8 free and unguarded, the pin not asked
      {"4r3/K3P3/8/8/8/8/8/k7 w - -", "e7", 9, false},  // e8 blocked, the rook a free officer
      {"8/8/8/4P3/8/k7/8/K7 w - -", "e5", 5, true},     // king behind, three moves for three steps
      {"8/8/8/4P3/8/k7/8/K7 w - -", "e5", 3, false},    // two moves are not enough
      {"7k/8/p7/1P6/2B5/8/8/K1N5 w - -", "b5", 21, true},   // a6 on the bishop's colour
      {"7k/8/p7/1P6/8/8/3B4/K1N5 w - -", "b5", 21, false},  // a6 off it
  };
  for (const auto& c : cases)
    EXPECT_EQ(FENPosition(c.fen, c.plies)->CanWhitePawnPromoteInTime(SquareOf(c.pawn)), c.inTime) << c.fen;
}

TEST(WhitePawnCheckingUnanswerably, PromotionChecks) {
  struct Case {
    const char* fen;
    const char* move;
    bool first;
    bool twin;
  } cases[] = {
      {"8/1P6/8/8/8/1k6/8/K7 w - -", "b7b8", true, true},     // a queen's check along the file
      {"7r/1P6/8/8/8/1k6/8/K7 w - -", "b7b8", false, false},  // the rook h8 takes the queen
      {"8/1P6/8/8/8/2k5/8/K7 w - -", "b7b8", false, false},   // no check at all
      {"1K6/3P4/n7/8/8/3k4/8/8 w - -", "d7d8", false, true},  // the knight's check is not parried
  };
  for (const auto& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TMove move = MakeMove(c.move);
    const int fromFile = FileOf(move.m_From), fromRank = RankOf(move.m_From);
    const int toFile = FileOf(move.m_To), toRank = RankOf(move.m_To);
    EXPECT_EQ(position->IsWhitePawnMoveCheckingUnanswerably(fromFile, fromRank, toFile, toRank), c.first) << c.fen;
    EXPECT_EQ(position->IsWhitePawnMoveCheckingUnanswerably2(fromFile, fromRank, toFile, toRank), c.twin) << c.fen;
    EXPECT_EQ(position->m_Board[move.m_From], WHITE_PAWN) << "the pawn is put back";
  }
}

TEST(BlackPawnReach, PushesAndCapturesDownTheBoard) {
  struct Case {
    const char* fen;
    const char* pawn;
    const char* target;
    bool reaches;
  } cases[] = {
      {"4k3/8/8/4p3/8/8/8/4K3 b - -", "e5", "d3", true},     // from e4 it attacks d3
      {"4k3/8/8/4p3/4P3/8/8/4K3 b - -", "e5", "d3", false},  // blocked, nothing to take
      {"4k3/8/8/4p3/3NP3/8/8/4K3 b - -", "e5", "c3", true},  // takes d4, then attacks c3
      {"4k3/8/8/4p3/8/8/8/4K3 b - -", "e5", "e6", false},    // a pawn never goes back
  };
  for (const auto& c : cases) {
    const int target = SquareOf(c.target);
    EXPECT_EQ(FENPosition(c.fen)->CanBlackPawnReachSquareFrom(FileOf(target), RankOf(target), SquareOf(c.pawn)),
              c.reaches)
        << c.fen << " " << c.target;
  }
}

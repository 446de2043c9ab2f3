#include <gtest/gtest.h>

#include "support/positions.h"

using Texts = std::vector<std::string>;

namespace {

Texts ChecksOf(const char* fen) {
  TOwnedChessboard position = FENPosition(fen, 1);
  TMove moves[MAX_SIDE_MOVES];
  return MoveTexts(moves, position->GenerateWhiteCheckingMoves(moves));
}

}  // namespace

TEST(CheckingMoves, OrderOfTheDirectChecks) {
  EXPECT_EQ(ChecksOf("4k3/8/8/8/8/8/8/R6K w - -"), (Texts{"a1a8", "a1e1"}));
  EXPECT_EQ(ChecksOf("4k3/8/8/8/4N3/8/8/7K w - -"), (Texts{"e4f6", "e4d6"}));
  EXPECT_EQ(ChecksOf("6k1/8/8/4N3/8/8/8/7K w - -"), (Texts{}));  // (F, R) = (2, 3)
  EXPECT_EQ(ChecksOf("4k3/6P1/8/8/8/8/8/K7 w - -"), (Texts{"g7g8q", "g7g8r"}));
  EXPECT_EQ(ChecksOf("8/6Pk/8/8/8/8/8/K7 w - -"), (Texts{"g7g8q", "g7g8b"}));
  EXPECT_EQ(ChecksOf("8/4k1P1/8/8/8/8/8/K7 w - -"), (Texts{"g7g8n"}));
  // The back-rank check of a rook whose file is open, and none past a
  // black figure standing on it.
  EXPECT_EQ(ChecksOf("6k1/5ppp/8/8/8/8/8/R6K w - -"), (Texts{"a1a8"}));
  EXPECT_EQ(ChecksOf("6k1/5ppp/8/8/8/n7/8/R6K w - -"), (Texts{}));
}

TEST(CheckingMoves, DiscoveredChecksFollowTheDirectOnes) {
  // The knight d1 checks from f2 directly, then uncovers the rook a1.
  EXPECT_EQ(ChecksOf("8/8/8/8/8/8/K7/R2N3k w - -"), (Texts{"d1f2", "d1c3", "d1b2", "d1e3"}));
  // A rook between a queen and the king on one file uncovers nothing: only
  // its capture of the knight checks.
  EXPECT_EQ(ChecksOf("3k4/8/3n4/8/3R4/8/8/K2Q4 w - -"), (Texts{"d4d6"}));
}

TEST(CheckingMoves, EnPassantUncoveringTheRankIsWrittenOnce) {
  EXPECT_EQ(ChecksOf("8/8/8/kpP3RQ/8/8/8/7K w - b6"), (Texts{"c5b6"}));
}

TEST(CheckingMoves, CastlingThatChecksAlongTheFile) {
  const Texts checks = ChecksOf("8/5k2/8/8/8/8/8/4K2R w K -");
  EXPECT_NE(std::find(checks.begin(), checks.end(), "e1g1"), checks.end());
}

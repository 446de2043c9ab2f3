/*
 * Each test puts the white king on a1, hands the path search a fresh set of buffers and checks the
 * squares written into the path. The buffers start out the same in every run, so different
 * outcomes come from the position and the target.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/squares/geometry.h"
#include "support/positions.h"

// The white king's path toward a square over squares Black does not attack.

namespace {

// Entry 0 holds the start square, which is why the searches are called with 1, the first entry to
// fill.
struct TPathSearch {
  TSquare m_aPath[66]{};
  uint8_t m_aAttacks[64];
  uint8_t m_aOpen[64];
  TPathSearch(int from) {
    std::fill(std::begin(m_aAttacks), std::end(m_aAttacks), uint8_t(255));
    std::fill(std::begin(m_aOpen), std::end(m_aOpen), uint8_t(1));
    m_aPath[0] = TSquare(from);
  }
};

}  // namespace

TEST(WhiteKingPath, ANeighbourOfTheTargetEndsThePath) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  TPathSearch search(SquareOf("a1"));
  ASSERT_TRUE(position->FindWhiteKingPathToSquare(1, search.m_aPath, SquareOf("a1"), SquareOf("c3"), search.m_aAttacks,
                                                  search.m_aOpen));
  // Only b2 touches both a1 and c3, so the middle step is forced.
  EXPECT_EQ(search.m_aPath[1], SquareOf("b2"));
  EXPECT_EQ(search.m_aPath[2], SquareOf("c3"));
}

// The pawn g5 also keeps the king from opening the rank by taking on h4.
TEST(WhiteKingPath, WalksAroundSquaresBlackAttacks) {
  // The black rook, guarded by its pawn, holds the whole fourth rank.
  TOwnedChessboard cut = FENPosition("7k/8/8/6p1/7r/8/8/K7 w - -", 9);
  TPathSearch blocked(SquareOf("a1"));
  EXPECT_FALSE(cut->FindWhiteKingPathToSquare(1, blocked.m_aPath, SquareOf("a1"), SquareOf("e7"), blocked.m_aAttacks,
                                              blocked.m_aOpen));
  TOwnedChessboard open = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  TPathSearch walk(SquareOf("a1"));
  ASSERT_TRUE(open->FindWhiteKingPathToSquare(1, walk.m_aPath, SquareOf("a1"), SquareOf("e7"), walk.m_aAttacks,
                                              walk.m_aOpen));
  int length = 1;
  while (walk.m_aPath[length] != SquareOf("e7")) {
    EXPECT_EQ(SquareDistance(walk.m_aPath[length - 1], walk.m_aPath[length]), 1);
    ++length;
  }
  // Six is the minimum: e7 lies four files and six ranks from a1, and a king step gains at most
  // one of each.
  EXPECT_EQ(length, 6) << "a1 b2 c3 d4 e5 d6/e6/f6 then the target";
}

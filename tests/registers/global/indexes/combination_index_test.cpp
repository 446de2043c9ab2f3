/*
 * Checks the numbering of sets of k equal figures, where the order of the figures does not count.
 * Sets run in lexicographic order of their ascending squares, from the lowest k squares to the
 * highest k. GetSquares turns an index into a set and GetIndex turns it back. For pawns the
 * numbering covers the 48 squares from a2 to h7.
 */
#include "registers/global/indexes/combination_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// a1 is 0, b1 is 1, a2 is 8 and h8 is 63.
std::vector<uint8_t> Squares(std::initializer_list<const char*> names) {
  std::vector<uint8_t> squares;
  for (const char* name : names) squares.push_back(uint8_t((name[0] - 'a') + 8 * (name[1] - '1')));
  return squares;
}

}  // namespace

TEST(CombinationIndex, EveryIndexRoundTripsInEveryInstance) {
  for (bool pawns : {false, true}) {
    for (unsigned k = 2; k <= 5; ++k) {
      auto mapping = CreateCombinationMapping(pawns, k);
      ASSERT_TRUE(mapping);
      const unsigned n = pawns ? 48 : 64, offset = pawns ? 8 : 0;
      EXPECT_EQ(mapping->GetCount(), SquareSetBinomial(n, k));
      uint8_t squares[5];
      for (uint64_t i = 0; i < mapping->GetCount(); ++i) {
        const uint8_t* set = mapping->GetSquares(i);
        // GetSquares gives pawn digits from 0, while GetIndex takes board squares, hence the 8
        // added for the first rank.
        for (unsigned j = 0; j < k; ++j) squares[j] = uint8_t(set[j] + offset);
        ASSERT_EQ(mapping->GetIndex(squares), i) << "pawns " << pawns << " k " << k;
      }
      const uint8_t* last = mapping->GetSquares(mapping->GetCount() - 1);
      EXPECT_EQ(last[0], n - k);
      EXPECT_EQ(last[k - 1], n - 1);
    }
  }
}

TEST(CombinationIndex, KnownSets) {
  auto pairs = CreateCombinationMapping(false, 2), triples = CreateCombinationMapping(false, 3);
  auto fives = CreateCombinationMapping(false, 5), pawnPairs = CreateCombinationMapping(true, 2);
  auto pawnTriples = CreateCombinationMapping(true, 3);
  EXPECT_EQ(pairs->GetIndex(Squares({"a1", "b1"}).data()), 0u);
  EXPECT_EQ(pairs->GetIndex(Squares({"a1", "h8"}).data()), 62u);
  // a1 pairs with 63 other squares, indexes 0 to 62, so b1 with c1 follows at 63.
  EXPECT_EQ(pairs->GetIndex(Squares({"b1", "c1"}).data()), 63u);
  EXPECT_EQ(pairs->GetIndex(Squares({"g8", "h8"}).data()), 2015u);
  EXPECT_EQ(triples->GetIndex(Squares({"a1", "c1", "h8"}).data()), 122u);
  EXPECT_EQ(fives->GetIndex(Squares({"d8", "e8", "f8", "g8", "h8"}).data()), 7624511u);
  EXPECT_EQ(pawnPairs->GetIndex(Squares({"a2", "b2"}).data()), 0u);
  EXPECT_EQ(pawnPairs->GetIndex(Squares({"g7", "h7"}).data()), 1127u);
  // The digits are 0, 8 and 16. Second digits 1 to 7 use up 46 + 45 + ... + 40 = 301 sets, and 16
  // is seven after 9: 308.
  EXPECT_EQ(pawnTriples->GetIndex(Squares({"a2", "a3", "a4"}).data()), 308u);
  EXPECT_FALSE(CreateCombinationMapping(false, 6));
}

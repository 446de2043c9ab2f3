/*
 * Checks that a defence is looked up by its move and flag together, and that counting and swapping
 * respect that flag.
 */
#include "engine/threads/position_tests.h"

#include <gtest/gtest.h>

TEST(DefenceList, FindsByMoveKindAndFlagAndCounts) {
  TDefenceList list;
  list.emplace_back(TMoveWithText{{52, 60, 12 | 0x80, 5}, "e7-e8Q"}, 1);
  list.emplace_back(TMoveWithText{{52, 60, 12, 0}, "e7-e8Q"}, 0);
  list.emplace_back(TMoveWithText{{8, 16, 0, 0}, "a2-a3"}, 0);
  const TDefenceEntry probe(TMoveWithText{{52, 60, 12, 0}, ""}, 0);
  EXPECT_EQ(FindDefence(list, probe) - list.begin(), 1);  // marks ignored, flag decides
  EXPECT_EQ(CountUnflaggedDefences(list), 2u);
  // The flag moves with its entry: the front one held 1 before.
  std::swap(list[0], list[2]);
  EXPECT_EQ(list[0].ToMoveAndFlag().second, 0);
  EXPECT_EQ(CountDepthsBeyondShortcuts({1, 3, 5, 7, 9, 11}), 2u);
}

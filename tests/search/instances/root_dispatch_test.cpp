/*
 * Pins the depth ForcedMateRootDepth picks: 9 at levels 0 and 6, 11 at 7 and 9, 0x7fff there once
 * the quicker-mate depth is not -1, and 0 at level 10 regardless.
 */
#include "search/forced_mate/forced_mate.h"

#include <gtest/gtest.h>

TEST(RootDispatch, DepthByLevelAndQuickerMateDepth) {
  struct TCase {
    uint8_t m_nLevel;
    int16_t m_shQuickerMateDepth;
    int16_t m_shDepth;
  };
  const TCase cases[] = {
      {7, -1, 11}, {7, 5, 0x7fff}, {6, -1, 9}, {0, -1, 9}, {9, -1, 11}, {0, 0, 0x7fff}, {10, -1, 0}, {10, 5, 0},
  };
  for (const TCase& entry : cases)
    EXPECT_EQ(ForcedMateRootDepth(entry.m_nLevel, entry.m_shQuickerMateDepth), entry.m_shDepth)
        << int(entry.m_nLevel) << " " << entry.m_shQuickerMateDepth;
}

#include <gtest/gtest.h>

#include "chess/king_zone/king_zone_crosscheck_support.h"
#include "support/check_fixture.h"

// The black king's zone agrees with brute force on a sample of the
// checking-move fixture (the slow test takes every fourth position).

TEST(KingZoneCrossCheck, FixtureSampled) {
  TKingZoneTally tally;
  VisitCheckFixture(97, [&](TChessboard& position) { CrossCheckKingZone(position, 7, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nPositions, 300u);
  EXPECT_GT(tally.m_nMovesCounted, 300u);
}

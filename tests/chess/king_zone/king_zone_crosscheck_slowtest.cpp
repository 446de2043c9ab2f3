/*
 * Feeds positions from the check fixture, sampled with step 4, to the brute-force comparison with
 * move stride 1, so no legal move of a visited position is skipped.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "chess/king_zone/king_zone_crosscheck_support.h"
#include "support/check_fixture.h"

TEST(KingZoneCrossCheck, FixtureEveryFourthPosition) {
  TKingZoneTally tally;
  VisitCheckFixture(4, [&](TChessboard& position) { CrossCheckKingZone(position, 1, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu positions, %llu moves counted\n", (unsigned long long)tally.m_nPositions,
              (unsigned long long)tally.m_nMovesCounted);
}

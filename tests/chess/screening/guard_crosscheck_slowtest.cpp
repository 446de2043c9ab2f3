/*
 * Runs the brute-force guard comparison over the check fixture with a sampling argument of 8 and
 * one shared tally, fails on any difference, then prints the counters.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "chess/screening/guard_crosscheck_support.h"
#include "support/check_fixture.h"

TEST(GuardCrossCheck, FixtureEveryEighthPosition) {
  TGuardTally tally;
  VisitCheckFixture(8, [&](TChessboard& position) { CrossCheckGuards(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu positions, %llu moves checked, %llu black guard claims\n",
              (unsigned long long)tally.m_nPositions, (unsigned long long)tally.m_nMovesChecked,
              (unsigned long long)tally.m_nBlackGuardClaims);
}

/*
 * Cross-checks the positions that VisitCheckFixture hands over, gathers them all in one tally,
 * expects zero differences at the end and prints the totals.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "checking_crosscheck_support.h"
#include "support/check_fixture.h"

TEST(CheckingCrossCheck, EveryFixturePosition) {
  TCheckTally tally;
  VisitCheckFixture(1, [&](TChessboard& position) { CrossCheckCheckingQueries(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu positions, %llu moves, %llu checks\n", (unsigned long long)tally.m_nPositions,
              (unsigned long long)tally.m_nMoves, (unsigned long long)tally.m_nChecks);
}

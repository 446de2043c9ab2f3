#include <gtest/gtest.h>

#include "chess/threats/checking_crosscheck_support.h"
#include "support/check_fixture.h"

// The checking-move predicates agree with the move makers on a sample of the
// fixture (the slow test takes every position).

TEST(CheckingCrossCheck, FixtureSampled) {
  TCheckTally tally;
  VisitCheckFixture(211, [&](TChessboard& position) { CrossCheckCheckingQueries(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nPositions, 300u);
  EXPECT_GT(tally.m_nChecks, 100u);
}

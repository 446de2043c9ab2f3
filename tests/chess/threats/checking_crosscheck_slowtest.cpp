#include <gtest/gtest.h>

#include "chess/threats/checking_crosscheck_support.h"
#include "support/check_fixture.h"

// Every seventh position of the fixture (some 230000, with 6 million moves).
TEST(CheckingCrossCheck, FixtureSevenfold) {
  TCheckTally tally;
  VisitCheckFixture(7, [&](TChessboard& position) { CrossCheckCheckingQueries(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nChecks, 100000u);
}

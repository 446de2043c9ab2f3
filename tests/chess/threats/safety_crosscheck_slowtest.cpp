#include <gtest/gtest.h>

#include "chess/threats/safety_crosscheck_support.h"
#include "support/check_fixture.h"

// Every fifth position of the checking-move fixture (some 320000, with
// 14000 safe checks of single white figures and 110000 of Black).
TEST(SafetyCrossCheck, FixtureFivefold) {
  TSafetyTally tally;
  VisitCheckFixture(5, [&](TChessboard& position) { CrossCheckSafety(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nWhiteChecks, 10000u);
  EXPECT_GT(tally.m_nBlackChecks, 100000u);
}

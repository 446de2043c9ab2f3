#include <gtest/gtest.h>

#include "chess/threats/safety_crosscheck_support.h"
#include "support/check_fixture.h"

// The safe-check and safe-move tests against brute force on a sample of the
// checking-move fixture (the slow test takes many more positions).

TEST(SafetyCrossCheck, FixtureSampled) {
  TSafetyTally tally;
  VisitCheckFixture(97, [&](TChessboard& position) { CrossCheckSafety(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nWhitePositions, 100u);
  EXPECT_GT(tally.m_nBlackPositions, 100u);
  EXPECT_GT(tally.m_nWhiteChecks, 100u);
  EXPECT_GT(tally.m_nBlackChecks, 10u);
}

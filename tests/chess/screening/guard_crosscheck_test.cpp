#include <gtest/gtest.h>

#include "chess/screening/guard_crosscheck_support.h"
#include "support/check_fixture.h"

// Guarding a square in one move agrees with brute force on a sample of the
// checking-move fixture (the slow test takes every fourth position).

TEST(GuardCrossCheck, FixtureSampled) {
  TGuardTally tally;
  VisitCheckFixture(97, [&](TChessboard& position) { CrossCheckGuards(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nPositions, 300u);
  EXPECT_GT(tally.m_nMovesChecked, 1000u);
  EXPECT_GT(tally.m_nBlackGuardClaims, 1000u);
}

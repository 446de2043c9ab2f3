#include <gtest/gtest.h>

#include "chess/material/square_captures_crosscheck_support.h"
#include "support/check_fixture.h"

// The square-level questions agree with brute force on a sample of the
// checking-move fixture (the slow test takes every fourth position).

TEST(SquareCapturesCrossCheck, FixtureSampled) {
  TSquareCapturesTally tally;
  VisitCheckFixture(97, [&](TChessboard& position) { CrossCheckSquareCaptures(position, 13, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  EXPECT_GT(tally.m_nPositions, 300u);
  EXPECT_GT(tally.m_nCheckingCaptures, 20u);
}

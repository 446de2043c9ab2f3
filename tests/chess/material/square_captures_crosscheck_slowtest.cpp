/*
 * Runs the square-capture cross-check over the check fixture into one shared tally and expects no
 * difference; stride 11 empties squares 0, 11, 22, 33, 44 and 55 in turn.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "chess/material/square_captures_crosscheck_support.h"
#include "support/check_fixture.h"

TEST(SquareCapturesCrossCheck, FixtureEveryFourthPosition) {
  TSquareCapturesTally tally;
  VisitCheckFixture(4, [&](TChessboard& position) { CrossCheckSquareCaptures(position, 11, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu positions, %llu moves onto squares, %llu checking captures\n",
              (unsigned long long)tally.m_nPositions, (unsigned long long)tally.m_nMovesOntoSquares,
              (unsigned long long)tally.m_nCheckingCaptures);
}

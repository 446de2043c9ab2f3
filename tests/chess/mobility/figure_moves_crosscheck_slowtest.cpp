/*
 * Feeds fixture positions to the cross-check; the tally keeps a run with few black positions from
 * passing.
 */
#include <gtest/gtest.h>

#include "chess/mobility/figure_moves_crosscheck_support.h"
#include "support/check_fixture.h"

TEST(FigureMovesCrossCheckSlow, AgreeWithTheLegalMovesOnEveryFifthPosition) {
  TFigureMovesTally tally;
  VisitCheckFixture(5, [&](TChessboard& position) { CrossCheckFigureMoves(position, tally); });
  EXPECT_GT(tally.m_nBlackPositions, 1000);
}

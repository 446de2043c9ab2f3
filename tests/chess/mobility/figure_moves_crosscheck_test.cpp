#include <gtest/gtest.h>

#include "chess/mobility/figure_moves_crosscheck_support.h"
#include "support/check_fixture.h"

// The figure moves found without move lists agree with the move makers on a
// sample of the checking-move fixture (the slow test takes every fifth position).

TEST(FigureMovesCrossCheck, AgreeWithTheLegalMoves) {
  TFigureMovesTally tally;
  VisitCheckFixture(37, [&](TChessboard& position) { CrossCheckFigureMoves(position, tally); });
  EXPECT_GT(tally.m_nBlackPositions, 200);
  EXPECT_GT(tally.m_nWhitePositions, 200);
}

#include <gtest/gtest.h>

#include "board/perft_cases_support.h"
#include "board/query_crosscheck_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

// The record's bitboard answers agree with the square-by-square reference on
// over a million calls: positions of the perft trees and of the public
// problems' trees to ply 3, and random positions with promoted figures.

namespace {

void CrossCheckTree(TChessboard& start, int depth, int stride, TCrossCheckTally& tally) {
  int seen = 0;
  VisitTree(start, depth, [&](TChessboard& position) {
    if (seen++ % stride == 0) CrossCheckQueries(position, tally);
  });
}

}  // namespace

TEST(QueryCrossCheckSlow, PerftTreesToPlyThree) {
  TCrossCheckTally tally;
  for (const TPerftCase& perft : g_aQuickPerftCases) {
    TOwnedChessboard start = FENPosition(perft.m_pFEN, 0);
    CrossCheckTree(*start, 3, 97, tally);
  }
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu calls in %llu positions\n", (unsigned long long)tally.m_nCalls,
              (unsigned long long)tally.m_nPositions);
}

TEST(QueryCrossCheckSlow, PublicProblemTreesToPlyThree) {
  TCrossCheckTally tally;
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    TOwnedChessboard start = FENPosition(problem.m_sFEN, uint16_t(2 * problem.m_nMoves - 1));
    CrossCheckTree(*start, 3, 401, tally);
  }
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu calls in %llu positions\n", (unsigned long long)tally.m_nCalls,
              (unsigned long long)tally.m_nPositions);
}

TEST(QueryCrossCheckSlow, PromotedFiguresAndLiftedFigures) {
  TCrossCheckTally tally;
  VisitRandomPositions(400, 1953, [&](TChessboard& position) { CrossCheckQueries(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u);
  std::printf("%llu calls in %llu positions\n", (unsigned long long)tally.m_nCalls,
              (unsigned long long)tally.m_nPositions);
}

#include <gtest/gtest.h>

#include "board/perft_cases_support.h"
#include "board/query_crosscheck_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

// The record's bitboard answers agree with the square-by-square reference on
// a sample: a few positions of each kind (the slow tests take many more).

namespace {

// Every stride-th position of the tree.
void CrossCheckTree(TChessboard& start, int depth, int stride, TCrossCheckTally& tally) {
  int seen = 0;
  VisitTree(start, depth, [&](TChessboard& position) {
    if (seen++ % stride == 0) CrossCheckQueries(position, tally);
  });
}

}  // namespace

TEST(QueryCrossCheck, PerftTreesSampled) {
  TCrossCheckTally tally;
  for (const TPerftCase& perft : g_aQuickPerftCases) {
    TOwnedChessboard start = FENPosition(perft.m_pFEN, 0);
    CrossCheckTree(*start, 1, 7, tally);
  }
  EXPECT_EQ(tally.m_nDifferences, 0u) << "in " << tally.m_nCalls << " calls";
}

TEST(QueryCrossCheck, PublicProblemsSampled) {
  TCrossCheckTally tally;
  int index = 0;
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    if (index++ % 7 != 0) continue;
    TOwnedChessboard start = FENPosition(problem.m_sFEN, uint16_t(2 * problem.m_nMoves - 1));
    CrossCheckTree(*start, 1, 11, tally);
  }
  EXPECT_EQ(tally.m_nDifferences, 0u) << "in " << tally.m_nCalls << " calls";
}

TEST(QueryCrossCheck, PromotedFiguresAndLiftedFigures) {
  TCrossCheckTally tally;
  VisitRandomPositions(40, 53, [&](TChessboard& position) { CrossCheckQueries(position, tally); });
  EXPECT_EQ(tally.m_nDifferences, 0u) << "in " << tally.m_nCalls << " calls";
}

#include <gtest/gtest.h>

#include "board/perft_cases_support.h"

// The move makers decide legality themselves: every generated move is offered
// and the leaf counts agree with the standard figures.
TEST(MoveMakerPerft, StandardPositionsAtShallowDepth) {
  for (const TPerftCase& c : g_aQuickPerftCases)
    EXPECT_EQ(PerftFromFEN(c.m_pFEN, c.m_nDepth), c.m_nLeaves) << c.m_pFEN << " depth " << c.m_nDepth;
}

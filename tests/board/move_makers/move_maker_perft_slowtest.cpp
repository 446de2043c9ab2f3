/*
 * Counts the leaves of the full-depth perft cases and compares each total with its stored figure.
 */
#include <gtest/gtest.h>

#include "board/perft_cases_support.h"

TEST(MoveMakerPerft, StandardPositionsAtFullDepth) {
  for (const TPerftCase& c : g_aFullPerftCases)
    EXPECT_EQ(PerftFromFEN(c.m_pFEN, c.m_nDepth), c.m_nLeaves) << c.m_pFEN << " depth " << c.m_nDepth;
}

/*
 * Checks the depth limit of the quicker-mate probe row by row from a table, then runs the probe
 * once on a mate in two and once with the quick-mate deepening marked as active.
 */
#include <gtest/gtest.h>


#include "board/record/search_data.h"
#include "search/solve_support.h"

namespace {

// A rook ending, White to move, far from a mate.
constexpr const char* QUIET = "7k/8/6K1/8/8/8/8/1R6 w - - 0 1";

struct TBoundCase {
  const char* m_sName;
  uint16_t m_nPlies;
  uint16_t m_nRootPlies;
  TSpecialHeuristics m_Word;
  // With -1 the bound is computed from the plies and heuristics; the 5 in the first row is
  // returned unchanged.
  int16_t m_shProblemDepth;
  int16_t m_shBound;
};

const TBoundCase BOUND_CASES[] = {
    {"the problem's depth wins over everything", 21, 21, SH_ONECOLORPLAYPOSSIBLE, 5, 5},
    {"no special heuristic caps 13 at 11", 21, 21, 0, -1, 11},
    {"close to the horizon one ply less", 9, 9, 0, -1, 8},
    {"a sweeping rook searches the full depth", 9, 9, SH_SWEEPINGWHITEROOK, -1, 9},
    {"one-colour play halves the bound", 21, 27, SH_ONECOLORPLAYPOSSIBLE, -1, 6},
};

TEST(QuickerMateBound, FollowsTheDepthThePliesAndTheHeuristics) {
  for (const TBoundCase& entry : BOUND_CASES) {
    TSearchProblem problem(QUIET, entry.m_nPlies);
    TChessboard& position = problem.Root();
    // Overriding the root plies lets a row place the position below the root, as with 21 plies
    // left of 27.
    position.m_nRootMoves = entry.m_nRootPlies;
    position.m_SpecialHeuristics = entry.m_Word;
    problem.Problem().m_shLookForQuickerMateDepth = entry.m_shProblemDepth;
    EXPECT_EQ(position.ComputeQuickerMateBound(), entry.m_shBound) << entry.m_sName;
  }
}

TEST(LookForQuickerMate, FindsAShortMateAndLeavesThePositionAsFound) {
  TSearchProblem problem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 9);  // mate in two
  TChessboard& position = problem.Root();
  TChessboard before;
  before = position;
  EXPECT_TRUE(position.LookForQuickerMate());
  EXPECT_TRUE(AreSameRecords(before, position));
  EXPECT_EQ(position.m_pSearchData->m_nProbeNesting, 0);

  // The same position has just given a mate, so the false answer comes from this counter alone.
  position.m_pSearchData->m_nQuickDeepeningNesting = 1;  // inside the quick-mate deepening: no probe
  EXPECT_FALSE(position.LookForQuickerMate());
}

}  // namespace

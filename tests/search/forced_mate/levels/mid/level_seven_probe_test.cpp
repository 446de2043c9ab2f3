// The depth-9 form's probe at level 7, which no live level-7 cell runs: the
// checking queen weighed under the probe word of each mode.

#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "search/forced_mate/probe_choice.h"
#include "search/forced_mate/probe_heuristics.h"
#include "search/search_problem_support.h"

namespace {

using forced_mate::ChooseProbePliesByPosition;
using forced_mate::TProbeHeuristicsScope;

constexpr TSpecialHeuristics FFM = SH_FINDFORCEDMATE, ROOKS_ONLY = SH_SWEEPINGWHITEROOK;

template <int V>
uint16_t ProbePliesUnderMode(TChessboard& node) {
  const TProbeHeuristicsScope<V> scope(node);
  return ChooseProbePliesByPosition(node, false);
}

// The probe word is set before the choice: mode 0 probes under word 0, so
// the sweeping rook's rule never narrows the queen's attackers there; the
// other two modes keep it and may empty the list. The black queen on e5
// checks the white king on e1 at fifteen plies: won, the 13-ply probe; not
// won, the 11-ply probe.
TEST(LevelSevenDepthNineProbe, TheCheckingQueenUnderEachModesWord) {
  struct TCase {
    const char* name;
    const char* fen;
    TSpecialHeuristics word;
    uint16_t partially, no, yes;
  };
  constexpr const char* QUEEN_TAKES = "7k/8/8/Q3q3/8/8/8/4K3 w - - 0 1";
  constexpr const char* ROOK_BEHIND = "8/8/5k2/RQ2q3/8/8/8/4K3 w - - 0 1";
  const TCase cases[] = {
      {"the white queen takes, the black king far", QUEEN_TAKES, FFM, 13, 13, 13},
      {"the same, only rooks counting", QUEEN_TAKES, FFM | ROOKS_ONLY, 11, 13, 11},
      {"the black king beside, the white queen alone", "8/8/5k2/1Q2q3/8/8/8/4K3 w - - 0 1", FFM, 11, 11, 11},
      {"the black king beside, a white rook behind the queen", ROOK_BEHIND, FFM, 13, 13, 13},
      // The rook kept alone stands behind the queen: no attacker of its own.
      {"a white rook behind the queen, only rooks counting", ROOK_BEHIND, FFM | ROOKS_ONLY, 11, 13, 11},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 15, 1);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = c.word;
    node.m_HeurParams = node.ComputeHeurParams();
    EXPECT_EQ(ProbePliesUnderMode<VERIFY_HEURISTICS_PARTIALLY>(node), c.partially) << c.name;
    EXPECT_EQ(ProbePliesUnderMode<VERIFY_HEURISTICS_NO>(node), c.no) << c.name;
    EXPECT_EQ(ProbePliesUnderMode<VERIFY_HEURISTICS_YES>(node), c.yes) << c.name;
    EXPECT_EQ(node.m_SpecialHeuristics, c.word) << c.name;
  }
}

}  // namespace

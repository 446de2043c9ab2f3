// The candidate list of a level-0 node in every cell of the level: checks
// only, or the lists that reach further back at the stored position (the
// node itself, or the position two plies up, with a black pawn won), and the
// node with no list at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// Rxa2 wins the black pawn and the rook goes back: four plies down the
// position is the root's but for the pawn, so the node there matches, and
// two plies further the node's grandparent does.
constexpr const char* PAWN_ON_A2 = "7k/8/6K1/8/8/1P1B4/p7/R7 w - - 0 1";

// The list a node builds is the one its move counts show (nothing settles
// it first: no probe with the quicker-mate depth 0, and three white moves
// keep the node analysis away), whatever the cell's other switches.
TEST(LevelZeroLists, TheStoredPositionChoosesTheListFromThirteenPliesOn) {
  struct TCase {
    const char* name;
    uint16_t rootPlies;
    bool bOn;                           // two plies on after the rook went back
    int16_t rootPliesSeen, pliesSeen;  // what the node reads; -1: its own
    int type;
  };
  const TCase cases[] = {
      {"the node matches", 17, false, -1, -1, 2},
      {"the node matches at twelve plies: checks only", 17, false, -1, 12, 0},
      {"the grandparent matches six plies down", 19, true, -1, -1, 1},
      {"five plies down the grandparent is not asked", 19, true, 18, -1, 0},
      {"the grandparent matches at twelve plies: checks only", 19, true, -1, 12, 0},
  };
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TCase& c : cases) {
    for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
      if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || row.m_Cell.m_bLog) continue;
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TSearchProblem problem(PAWN_ON_A2, c.rootPlies, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& back = PlayVariantLine(problem.Root(), {"a1a2", "h8g8", "a2a1", "g8h8"});
      TChessboard& node = c.bOn ? PlayVariantLine(back, {"g6h6", "h8g8"}) : back;
      if (c.rootPliesSeen >= 0) node.m_nRootMoves = uint16_t(c.rootPliesSeen);
      if (c.pliesSeen >= 0) node.m_nMoves = uint16_t(c.pliesSeen);  // lowered only: the child slots stay free
      const uint16_t plies = node.m_nMoves;
      TMove expected[CANDIDATE_LIST_SIZE];
      const bool bRepetition = node.IsRepetitionAfterWhiteCaptures(8);
      const uint8_t count = c.type == 0 ? node.BuildForcedMateCandidates<0, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER>(
                                              expected, bRepetition)
                            : row.m_Cell.m_nVerify == VERIFY_HEURISTICS_YES
                                ? node.BuildForcedMateCandidatesOfType<1>(uint8_t(c.type), expected, bRepetition)
                                : node.BuildForcedMateCandidatesOfType<0>(uint8_t(c.type), expected, bRepetition);
      TSearchData& data = *node.m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      row(node, 3);
      EXPECT_EQ(int(data.m_aMoveCount[plies]), int(count)) << name;
    }
  }
}

// White has no check to give: level 0's list stays empty and the node
// answers no mate; the logging cells name the forced-mate heuristic as the
// reason, the silent ones leave the reason as it was.
TEST(LevelZeroLists, AnEmptyListIsNoMateWithTheForcedMateHeuristicAsItsReason) {
  constexpr int32_t EARLIER = 0x40;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    TSearchProblem problem("7k/8/8/8/8/8/P7/K7 w - - 0 1", 5, 1);
    TChessboard& node = problem.Root();
    TSearchData& data = *node.m_pSearchData;
    data.m_nDoubtfulReason = EARLIER;
    EXPECT_EQ(row(node, 0x7ffe), 0) << ForcedMateCellName(row.m_Cell);
    EXPECT_EQ(data.m_nDoubtfulReason, row.m_Cell.m_bLog ? int32_t(SH_FINDFORCEDMATE) : EARLIER) << ForcedMateCellName(row.m_Cell);
  }
}

}  // namespace

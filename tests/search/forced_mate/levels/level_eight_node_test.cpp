// The level-8 node through every cell of the level: its shallow endings,
// the temporary register at its entry and after its probe, and the run
// control at the head of its move loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* MATE_IN_TWO = twin_nodes::MATE_IN_TWO;
// Mate in three by Kd7's discovered check: beyond the node's three-ply
// probe, proved in its move loop.
constexpr const char* MATE_IN_THREE = twin_nodes::MATE_IN_THREE;

// The node's word is the forced-mate heuristic alone, in the cell's mode;
// the logging cells write no file.
void PrepareNode(TChessboard& node, const TForcedMateCell& cell) {
  node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  node.m_HeurParams = node.ComputeHeurParams();
  node.m_pSearchData->m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  node.m_pSearchData->m_bLogMoves = 0;
}

// What a node leaves as it found it.
struct TNodeRecord {
  std::array<TFigureCode, 64> m_Squares;
  TSpecialHeuristics m_Word;
  uint32_t m_nParams;
  uint16_t m_nMoves;
  explicit TNodeRecord(const TChessboard& position)
      : m_Word(position.m_SpecialHeuristics), m_nParams(position.m_HeurParams), m_nMoves(position.m_nMoves) {
    std::copy(position.m_Board.begin(), position.m_Board.end(), m_Squares.begin());
  }
  bool operator==(const TNodeRecord&) const = default;
};

// Within three plies, or asked for one or two moves, the node answers by
// the mate in one and the three-ply test alone: the three-ply test on the
// node itself with three plies left, on a copy cut to three plies in its
// child slot when it has more; with one move asked, or one ply left, the
// mate in one alone. A preset list handed down is cleared all the same.
TEST(LevelEightNode, TheShallowEndings) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
    bool bCopy;  // the three-ply test ran on a copy in the child slot
  };
  const TCase cases[] = {
      {"one move asked: the mate in one", MATE_IN_ONE, 9, 1, 1, false},
      {"one move asked: no mate in two", MATE_IN_TWO, 9, 1, 0, false},
      {"two moves asked at seven plies: the copy", MATE_IN_TWO, 7, 2, 1, true},
      {"two moves asked: no mate in three", MATE_IN_THREE, 7, 2, 0, true},
      {"three plies left: the node itself", MATE_IN_TWO, 3, 5, 1, false},
      {"one ply left, nine moves asked", MATE_IN_ONE, 1, 9, 1, false},
      {"one ply left: not the mate in two", MATE_IN_TWO, 1, 9, 0, false},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(c.fen, c.plies, 1);
      TChessboard& node = problem.Root();
      PrepareNode(node, row.m_Cell);
      TSearchData& data = *node.m_pSearchData;
      TChessboard& childSlot = data.m_pPlyStack[c.plies];
      TMove none{};
      data.m_nRootListMode = 2;
      data.m_pRootCandidates = &none;
      data.m_nRootCandidates = 0;
      const TNodeRecord before(node);
      EXPECT_EQ(row(node, c.whiteMoves), c.expected) << name;
      EXPECT_TRUE(TNodeRecord(node) == before) << name;
      EXPECT_EQ(data.m_nRootListMode, 0) << name;
      if (!c.bCopy) continue;
      EXPECT_EQ(childSlot.m_nMoves, 3) << name;
      EXPECT_EQ(childSlot.m_pParent, node.m_pParent) << name;
    }
  }
}

}  // namespace

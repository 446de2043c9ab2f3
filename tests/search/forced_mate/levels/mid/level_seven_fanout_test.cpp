// The fan-out of the level-7 cells: which nodes spread their list over a
// multithreading level, and the two stores after it, which the cells
// without the register probe make as well.

#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_problem_support.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr uint16_t NODE_PLIES = 13;  // one white move below the root
// A lone knight never mates; its moves make a list to spread.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
// Mate in six and not in five: the nine-ply probe of the depth-9 form
// misses it, the level's workers find it.
constexpr const char* MATE_IN_SIX = "8/8/3k4/8/8/3K4/8/Q7 w - - 0 1";

// A node one white move below its root, in its slot of the thread's ply
// stack, in a pass with the forced-mate heuristic and four pass threads.
struct TLevelSevenNode {
  TLevelSevenNode(const char* fen, uint8_t levels, bool bAuxMateSearch)
      : m_Problem(fen, NODE_PLIES + 2, 1), m_Node(Data().m_pPlyStack[NODE_PLIES + 1]) {
    TChessboard& root = m_Problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    m_Problem.Problem().m_nMultithreadingLevels = levels;
    m_Problem.Problem().m_bAuxMateSearch = bAuxMateSearch;
    Data().m_nRootWorkers = 4;
    Data().m_bLogMoves = 0;
    m_Node = root;
    m_Node.m_nMoves = NODE_PLIES;
    m_Node.m_pParent = &root;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }
  // The register's answer for the node under its own word and parameters.
  uint8_t Stored() { return m_Node.LookupInTempRegister(NODE_PLIES, NODE_PLIES); }

  TSearchProblem m_Problem;
  TChessboard& m_Node;
};

// A node one white move below the root spreads its list only where the
// levels reach it: with two levels in a solve, or one in a mate search from
// the current position; never with one level in a solve. After a fan-out
// every cell, with the register probe or without, stores the level's
// verdict: the mate in the own table within the plies left, the no-mate in
// the sub-register of the node's word and parameters. A node that does not
// spread its list stores no doubtful entry. Not through the quicker-mate
// form: its probe over every ply left answers the node's question in the own
// table before and after any fan-out.
TEST(LevelSevenFanOut, TheLevelsReachAndBothKindsOfCellStoreItsVerdict) {
  struct TCase {
    const char* name;
    const char* fen;
    uint8_t levels;
    bool bAuxMateSearch;
    int8_t result;
    uint8_t stored;
    bool bDepthNineOnly;  // the deeper probes of the other forms find the mate before any fan-out
  };
  const TCase cases[] = {
      {"two levels", KNIGHT_CHECKS, 2, false, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE, false},
      {"one level in a solve", KNIGHT_CHECKS, 1, false, RESULT_NO_MATE, REGISTER_UNKNOWN, false},
      {"one level in a mate search", KNIGHT_CHECKS, 1, true, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE, false},
      {"the workers' mate", MATE_IN_SIX, 2, false, RESULT_MATE, REGISTER_MATE, true},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(7)) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_bCap || cell.m_nDepth == FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      if (c.bDepthNineOnly && cell.m_nDepth != FFM_DEPTH_BY_POSITION) continue;
      const std::string name = ForcedMateCellName(cell) + ": " + c.name;
      TLevelSevenNode node(c.fen, c.levels, c.bAuxMateSearch);
      node.Data().m_chVerifyHeuristics = int8_t(cell.m_nVerify);
      node.Data().m_nFFMLevel = 7;
      EXPECT_EQ(row(node.m_Node, UNBOUNDED), c.result) << name;
      EXPECT_EQ(node.Stored(), c.stored) << name;
    }
  }
}

}  // namespace

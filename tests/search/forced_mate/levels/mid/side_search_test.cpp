// The level-2 search that a node of the deep levels runs after White took
// the black queen, through every cell of level 7: what it settles, what the
// node then leaves undone, and the switches the side search takes from its
// caller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"

namespace {

// Qxa3 takes the checking queen and Kf6 leaves the mate in three of Kd7's
// discovered check, no mate in two: asked for three moves, the node's own
// probe of three plies misses it and the side search's list finds it.
constexpr const char* QUEEN_CHECKS = "8/5k2/R2K4/6r1/7R/q7/8/Q7 w - - 0 1";
// The same with a black rook to take: the same mate, never a side search.
constexpr const char* ROOK_CHECKS = "8/5k2/R2K4/6r1/7R/r7/8/Q7 w - - 0 1";
constexpr uint16_t ROOT_PLIES = 11, NODE_MOVES = 3;

// The node after the capture and Black's reply, nine plies left, entered as
// a level worker's node is: with a shared list, here of one move that does
// not mate, so only the side search can prove the mate.
struct TCaptureNode {
  TCaptureNode(const char* fen, bool bFallback) : m_Problem(fen, ROOT_PLIES, 1) {
    TChessboard& root = m_Problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    m_Problem.Problem().m_shLookForQuickerMateDepth = -1;
    m_pNode = &PlayLine(root, {"a1a3", "f7f6"});
    Data().m_bHeuristicsFallback = bFallback;
    Data().m_nFFMLevel = 7;
    m_Shared.m_nCount = 1;
    m_Shared.m_aMoves[0] = MakeMove("h4h1");
    Data().m_nRootListMode = 3;
    Data().m_pSharedMoveList = &m_Shared;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }
  TChessboard& Node() { return *m_pNode; }

  TSearchProblem m_Problem;
  TChessboard* m_pNode = nullptr;
  TSharedMoveList m_Shared;
};

TEST(SideSearch, TheReferenceKnowsTheAnswers) {
  TSearchProblem three("8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1", 5), two("8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1", 3);
  EXPECT_TRUE(three.Root().FindMateByIterativeDeepeningUpToPliesLeft());
  EXPECT_FALSE(two.Root().FindMateByIterativeDeepeningUpToPliesLeft());
}

// With the fallback on, every cell of level 7 answers the node by its side
// search: the mate, before the node takes a move of the shared list, and
// with the records the side-search cell leaves when run alone, so the node
// stored nothing of its own. The fallback off, or a rook taken, and the node
// searches its one move, which fails. The thread's level stays 7.
TEST(SideSearch, AMateOfTheSideSearchAnswersTheNodeBeforeItsList) {
  struct TCase {
    const char* name;
    const char* fen;
    bool bFallback;
    int8_t expected;
  };
  const TCase cases[] = {
      {"the queen taken, the fallback on", QUEEN_CHECKS, true, RESULT_MATE},
      {"the fallback off", QUEEN_CHECKS, false, RESULT_NO_MATE},
      {"a rook taken", ROOK_CHECKS, true, RESULT_NO_MATE},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(7)) {
    if (row.m_Cell.m_bLog) continue;  // the logging cells answer alike: the log tests compare them
    const TForcedMateCellEntry* side = FindForcedMateCell(SideSearchCellOf(row.m_Cell));
    ASSERT_NE(side, nullptr) << ForcedMateCellName(row.m_Cell);
    for (const TCase& c : cases) {
      const std::string where = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TCaptureNode node(c.fen, c.bFallback);
      EXPECT_EQ(row(node.Node(), NODE_MOVES), c.expected) << where;
      EXPECT_EQ(node.Data().m_nFFMLevel, 7) << where;
      const bool bSettled = c.expected == RESULT_MATE;
      EXPECT_EQ(node.m_Shared.TakeNextMoveIndex(), bSettled ? 0 : 1) << where << ": the shared list";
      if (!bSettled) continue;
      TCaptureNode alone(c.fen, c.bFallback);
      alone.Data().m_nRootListMode = 0;
      EXPECT_EQ((*side)(alone.Node(), NODE_MOVES), RESULT_MATE) << where;
      EXPECT_EQ(RegisterRecords(node.m_Problem.Problem(), ROOT_PLIES),
                RegisterRecords(alone.m_Problem.Problem(), ROOT_PLIES))
          << where;
    }
  }
}

// The side search takes the caller's probe switch: a record that claims a
// mate for the node's position answers a cell with the probe at its entry,
// and neither a cell without it nor its side search reads it. Here no side
// search mates (Qxa1 leaves a king and a rook against the king), so the
// claim is all that could answer.
TEST(SideSearch, TheCallersProbeSwitchReachesTheSideSearch) {
  constexpr const char* NO_MATE = "7k/8/8/8/8/8/1K6/qR6 w - - 0 1";
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(7)) {
    if (row.m_Cell.m_bLog) continue;
    TSearchProblem problem(NO_MATE, ROOT_PLIES, 1);
    TChessboard& root = problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    TChessboard& node = PlayLine(root, {"b1a1", "h8g8"});
    node.m_pSearchData->m_bHeuristicsFallback = 1;
    node.StoreInTempRegister(2 * NODE_MOVES - 1, true);  // the plies the node asks about
    EXPECT_EQ(row(node, NODE_MOVES), row.m_Cell.m_bProbe ? RESULT_MATE : RESULT_NO_MATE)
        << ForcedMateCellName(row.m_Cell);
  }
}

// A node that its side search settles writes no line, whatever the cell;
// without the fallback the logging cells write the lines of their list.
TEST(SideSearch, ANodeItSettlesWritesNoLine) {
  int32_t id = 900;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(7)) {
    if (!row.m_Cell.m_bLog) continue;
    for (const bool bFallback : {true, false}) {
      TCaptureNode node(QUEEN_CHECKS, bFallback);
      TSearchLogCapture capture(node.m_Problem.Root(), ++id);
      node.Data().MovesLogger();  // open: a line of the node would not be lost
      EXPECT_EQ(row(node.Node(), NODE_MOVES), bFallback ? RESULT_MATE : RESULT_NO_MATE)
          << ForcedMateCellName(row.m_Cell);
      EXPECT_EQ(CountLinesWith(capture.Take(), "\t") > 0, !bFallback) << ForcedMateCellName(row.m_Cell);
    }
  }
}

}  // namespace

// The level-8 node and its lists handed down, through every cell of the
// level: a level's shared list used up, an empty preset list, and the gates
// of the spread over a multithreading level.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "search/threads/level_split.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// A lone knight never mates; its two checks are level 8's list, a small
// tree for the workers.
constexpr const char* LONE_KNIGHT = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

// A worker's node whose shared list the other workers have used up tries no
// move and answers no mate, at nine plies as at thirteen, where the list is
// taken as it stands; an empty preset list ends the node alike. Either way
// the node records the list it took.
TEST(LevelEightLists, AListHandedDownThatHoldsNoMoveLeftIsNoMate) {
  struct TCase {
    const char* name;
    uint8_t listMode;
    uint16_t plies;
  };
  const TCase cases[] = {
      {"a shared list used up, nine plies", 3, 9},
      {"a shared list used up, thirteen plies", 3, 13},
      {"an empty preset list", 1, 9},
      {"an empty preset list of state 2", 2, 13},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TSpreadingNode fixture(LONE_KNIGHT, row.m_Cell, c.plies, uint16_t(c.plies + 2));
      fixture.m_Problem.Problem().m_shLookForQuickerMateDepth = 0;  // no probe before the list
      TSearchData& data = fixture.Data();
      TSharedMoveList shared;
      shared.m_nCount = 2;
      shared.m_aMoves[0] = MakeMove("e1d3");
      shared.m_aMoves[1] = MakeMove("e1f3");
      while (shared.TakeNextMoveIndex() < shared.m_nCount) {
      }
      TMove none{};
      data.m_nRootListMode = c.listMode;
      data.m_pSharedMoveList = &shared;
      data.m_pRootCandidates = &none;
      data.m_nRootCandidates = 0;
      data.m_aMoveCount[c.plies] = 0xee;
      EXPECT_EQ(row(fixture.m_Node, 0x7fff), RESULT_NO_MATE) << name;
      EXPECT_EQ(data.m_aMoveCount[c.plies], c.listMode == 3 ? 2 : 0) << name;
      EXPECT_EQ(data.m_nRootListMode, 0) << name;
    }
  }
}

// A shared-list state comes with the level's shared list; a state without
// one is a fault of whoever set it, never a list: every cell throws.
TEST(LevelEightLists, AHandOverWithoutASharedListIsAFault) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    TSpreadingNode fixture(LONE_KNIGHT, row.m_Cell, 9, 11);
    fixture.Data().m_nRootListMode = 3;
    fixture.Data().m_pSharedMoveList = nullptr;
    EXPECT_THROW(row(fixture.m_Node, 0x7fff), std::logic_error) << ForcedMateCellName(row.m_Cell);
  }
}

// The node spreads its own list over a multithreading level only for an
// unbounded number of moves (from 0x4000 on), from thirteen plies left (from
// eleven in a position with many figures) where the levels split only long
// problems, and within the problem's levels:
// with three levels up to two full moves below the root, three in the
// search from the shown position. A node that spreads answers with the
// level's verdict before it publishes its list. A stop for every thread,
// set before the call, ends the probe and the level at once; the answer is
// no mate either way. Through the silent cells of the deep levels' form and
// of the quicker-mate form with depth 0, whose probes publish nothing at the
// node's ply (the depth-9 form weighs the position first, under the stop).
TEST(LevelEightFanOut, TheGatesOfTheSpread) {
  const TScopedSetting split(g_nLevelSplitMinPlies, LONG_PROBLEMS_SPLIT_MIN_PLIES);
  struct TCase {
    const char* name;
    uint16_t whiteMoves, plies, whiteMovesPlayed;
    bool bDeepPosition;
    uint8_t levels;
    bool bAuxMateSearch, bSpread;
  };
  const TCase cases[] = {
      {"0x3fff moves", 0x3fff, 13, 1, false, 2, false, false},
      {"0x4000 moves", 0x4000, 13, 1, false, 2, false, true},
      {"twelve plies in a deep position", 0x7fff, 12, 1, true, 2, false, true},
      {"twelve plies", 0x7fff, 12, 1, false, 2, false, false},
      {"nine plies in a deep position", 0x7fff, 9, 1, true, 2, false, false},
      {"two moves played, three levels", 0x7fff, 13, 2, false, 3, false, true},
      {"three moves played, three levels", 0x7fff, 13, 3, false, 3, false, false},
      {"three moves played, three levels, from the shown position", 0x7fff, 13, 3, false, 3, true, true},
  };
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    if (row.m_Cell.m_bLog || row.m_Cell.m_nDepth == FFM_DEPTH_BY_POSITION) continue;
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TSpreadingNode fixture(LONE_KNIGHT, row.m_Cell, c.plies, uint16_t(c.plies + 2));
      TChessboard& node = fixture.m_Node;
      node.m_nRootMoves = uint16_t(c.plies + 2 * c.whiteMovesPlayed);
      if (c.bDeepPosition)
        node.m_wFlags |= F_DEEP_POSITION;
      else
        node.m_wFlags &= ~F_DEEP_POSITION;
      TProblem& problem = fixture.m_Problem.Problem();
      problem.m_nMultithreadingLevels = c.levels;
      problem.m_bAuxMateSearch = c.bAuxMateSearch;
      problem.m_shLookForQuickerMateDepth = 0;
      fixture.Data().m_aMoveCount[c.plies] = UNTOUCHED;
      ASSERT_TRUE(problem.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL)) << name;
      EXPECT_EQ(row(node, c.whiteMoves), RESULT_NO_MATE) << name;
      EXPECT_EQ(fixture.Data().m_aMoveCount[c.plies] == UNTOUCHED, c.bSpread) << name;
    }
  }
}

// The workers' mate is the node's: a node without the register probe, whose
// workers record nothing of their own, records it within its plies left,
// and a search of nine plies at the root records nothing. Through the
// uncapped silent depth-9 cells: the deep levels' and the quicker-mate
// forms' probes prove the mate in six before any fan-out.
TEST(LevelEightFanOut, TheWorkersMateIsRecordedForTheNode) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  // Mate in six and not in five: the node's nine-ply probe misses it.
  constexpr const char* ROOK_MATE_IN_SIX = "8/8/8/8/8/2K5/2R5/3k4 w - - 0 1";
  constexpr uint16_t PLIES = 13;
  struct TCase {
    uint16_t rootPlies;
    bool bRecorded;
  };
  const TCase cases[] = {{15, true}, {9, false}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_bCap || cell.m_nDepth != FFM_DEPTH_BY_POSITION) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(cell) + ", root " + std::to_string(c.rootPlies);
      TSpreadingNode fixture(ROOK_MATE_IN_SIX, cell, PLIES, 15);
      TChessboard& node = fixture.m_Node;
      node.m_nRootMoves = c.rootPlies;
      TForgottenWorkerLines lines;
      EXPECT_EQ(row(node, 0x7fff), RESULT_MATE) << name;
      EXPECT_TRUE(TForgottenWorkerLines::Count() >= 2) << name;
      EXPECT_EQ(node.LookupInTempRegister(PLIES, PLIES), c.bRecorded ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
    }
  }
}

}  // namespace

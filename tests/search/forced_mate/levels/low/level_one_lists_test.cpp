// The candidate list of the level-1 node, row by row through its cells:
// where it comes from (a level's shared list, a preset list, the level's
// own builder or the builders that reach further at the stored position),
// which moves of it the node plays, when the node analysis scores it, and
// when the node hands it to a multithreading level.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7fff;
constexpr uint8_t UNTOUCHED = 0xee;

// The root's word is the forced-mate heuristic alone, in the cell's mode,
// with no probe in the tree (quicker-mate depth 0); the logging cells write
// no file.
void PrepareSearch(TChessboard& root, TProblem& problem, const TForcedMateCell& cell) {
  TSearchData& data = *root.m_pSearchData;
  problem.m_shLookForQuickerMateDepth = 0;
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  data.m_nFFMLevel = 1;
  data.m_bLogMoves = 0;
}

// Rh8 mates at once; the king's steps away from the black king mate in no
// three moves, and b6b7 is illegal, refused by the move maker.
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* MATING_MOVE = "h1h8";
constexpr const char* FILLERS[] = {"b6a5", "b6b5", "b6b7", "b6c5", "b6a5", "b6b5"};

// count moves, the mating one at mateAt (none when mateAt >= count).
std::vector<TMove> ListWithMateAt(size_t count, size_t mateAt) {
  std::vector<TMove> moves;
  for (size_t i = 0; i < count; ++i) moves.push_back(MakeMove(i == mateAt ? MATING_MOVE : FILLERS[i % 6]));
  return moves;
}

// A level worker's node plays the moves of the shared list by the indexes
// it takes, from the first one left: other workers took the first taken
// ones. It answers mate exactly when the mating move is among the moves left
// to it, stops taking after it, and a list used up before the node gives no
// mate.
TEST(LevelOneLists, AWorkerPlaysTheSharedMovesLeftToIt) {
  struct TCase {
    size_t mateAt, taken;
  };
  const TCase cases[] = {{0, 0}, {4, 0}, {4, 3}, {4, 4}, {2, 3}, {4, 5}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ", mate at " + std::to_string(c.mateAt) +
                               ", taken " + std::to_string(c.taken);
      TCellProblem problem(MATE_IN_ONE, 5, 1);
      TChessboard& node = problem.Root();
      PrepareSearch(node, problem.Problem(), row.m_Cell);
      TSharedMoveList shared;
      const std::vector<TMove> moves = ListWithMateAt(5, c.mateAt);
      std::copy(moves.begin(), moves.end(), shared.m_aMoves);
      shared.m_nCount = uint8_t(moves.size());
      for (size_t i = 0; i < c.taken; ++i) shared.TakeNextMoveIndex();
      TSearchData& data = *node.m_pSearchData;
      data.m_nRootListMode = 3;
      data.m_pSharedMoveList = &shared;
      const bool bMate = c.taken <= c.mateAt;
      EXPECT_EQ(row(node, 3), bMate ? RESULT_MATE : RESULT_NO_MATE) << name;
      EXPECT_EQ(shared.TakeNextMoveIndex(), bMate ? c.mateAt + 1 : shared.m_nCount) << name;
      EXPECT_EQ(data.m_nRootListMode, 0) << name;
    }
  }
}

// A preset list (state 1 or 2) is played up to its count and no further.
TEST(LevelOneLists, APresetListIsPlayedUpToItsCount) {
  struct TCase {
    uint8_t mode;
    size_t mateAt;
    int8_t expected;
  };
  const TCase cases[] = {{1, 0, RESULT_MATE}, {1, 4, RESULT_MATE}, {2, 4, RESULT_MATE}, {1, 5, RESULT_NO_MATE},
                         {2, 6, RESULT_NO_MATE}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name =
          ForcedMateCellName(row.m_Cell) + ", state " + std::to_string(c.mode) + ", mate at " + std::to_string(c.mateAt);
      TCellProblem problem(MATE_IN_ONE, 5, 1);
      TChessboard& node = problem.Root();
      PrepareSearch(node, problem.Problem(), row.m_Cell);
      std::vector<TMove> moves = ListWithMateAt(7, c.mateAt);
      TSearchData& data = *node.m_pSearchData;
      data.m_nRootListMode = c.mode;
      data.m_pRootCandidates = moves.data();
      data.m_nRootCandidates = 5;
      EXPECT_EQ(row(node, 3), c.expected) << name;
      EXPECT_EQ(data.m_nRootListMode, 0) << name;
    }
  }
}

// A root-list state of 3 comes with the level's shared list; without one
// the node throws instead of reading through the missing list. The lone
// knight has no mate that a probe could settle first.
TEST(LevelOneLists, AHandOverWithoutASharedListIsAFault) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    TCellProblem problem("8/8/8/4k3/8/8/8/K3N3 w - - 0 1", 5, 1);
    TChessboard& node = problem.Root();
    PrepareSearch(node, problem.Problem(), row.m_Cell);
    node.m_pSearchData->m_nRootListMode = 3;
    node.m_pSearchData->m_pSharedMoveList = nullptr;
    EXPECT_THROW(row(node, 3), std::logic_error) << ForcedMateCellName(row.m_Cell);
  }
}

// The list of a type, in the builder form of the cell's mode.
uint8_t LevelOneListLength(TChessboard& node, const TForcedMateCell& cell, int list, bool bRepetition) {
  TMove moves[CANDIDATE_LIST_SIZE];
  return cell.m_nVerify == VERIFY_HEURISTICS_YES
             ? node.BuildForcedMateCandidatesOfType<1>(uint8_t(list), moves, bRepetition)
             : node.BuildForcedMateCandidatesOfType<0>(uint8_t(list), moves, bRepetition);
}

// The root searched by the cell in its mode at level 1, without a probe.
void PrepareListRoot(TSearchProblem& problem, const TForcedMateCell& cell) {
  PrepareSearch(problem.Root(), problem.Problem(), cell);
}

// From thirteen plies on the stored position raises the level's list: the
// type-3 list where the node matches, the type-2 list where its grandparent
// does six plies or more below the root; else the level's own. The move
// counts show the list (three white moves keep the node analysis away).
TEST(LevelOneLists, TheStoredPositionRaisesTheListFromThirteenPliesOn) {
  ExpectStoredPositionChoosesTheList(1,
                                     {
                                         {"the node matches", 17, false, -1, -1, 3},
                                         {"the node matches at twelve plies: the own list", 17, false, -1, 12, 1},
                                         {"the grandparent matches six plies down", 19, true, -1, -1, 2},
                                         {"five plies down the grandparent is not asked", 19, true, 18, -1, 1},
                                     },
                                     LevelOneListLength, PrepareListRoot);
}

// Thirty-one white moves, none of them a check.
constexpr const char* QUIET_MOVES = "6rk/6pp/8/8/3R4/8/PPPPPPPP/RNBQKBNR w - - 0 1";

// The node analysis scores and cuts a list from thirteen plies on, with
// SH_SKIPWORSTWHITEMOVES the worst of the thirty-one: a preset list at
// thirteen plies and not at eleven. A level's shared list was scored by
// the spawning node and is played as handed over. A stop for every thread,
// set before the call, spares the walk: the list is published before the
// loop's first look at the solving state.
TEST(LevelOneLists, TheAnalysisScoresAnOwnOrPresetListFromThirteenPliesOn) {
  struct TCase {
    uint8_t mode;
    uint16_t plies;
    bool bCut;
  };
  const TCase cases[] = {{1, 11, false}, {1, 13, true}, {3, 13, false}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name =
          ForcedMateCellName(row.m_Cell) + ", state " + std::to_string(c.mode) + " at " + std::to_string(c.plies);
      TCellProblem problem(QUIET_MOVES, 15, 1);
      TChessboard& node = problem.Root();
      PrepareSearch(node, problem.Problem(), row.m_Cell);
      node.m_SpecialHeuristics |= SH_SKIPWORSTWHITEMOVES;
      node.m_HeurParams = node.ComputeHeurParams();
      node.m_nMoves = c.plies;
      TSharedMoveList shared;
      ASSERT_EQ(HandOutLegalMovesAsSharedList(node, shared, c.mode), 31);
      ASSERT_TRUE(problem.Problem().SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
      EXPECT_EQ(row(node, UNBOUNDED), RESULT_NO_MATE) << name;
      const int published = node.m_pSearchData->m_aMoveCount[c.plies];
      if (c.bCut) {
        EXPECT_LT(published, 31) << name;
      } else {
        EXPECT_EQ(published, 31) << name;
      }
    }
  }
}

// With three multithreading levels a node hands its list to a level up to
// two full moves below the root, and three with the mate search from the
// shown position; further down it walks the list itself. A node that hands
// over returns with the level's verdict before it publishes its list; a
// stop for every thread, set before the call, ends the level at once. The
// lone knight's two checks make the list.
TEST(LevelOneLists, NodesUpToTwoFullMovesBelowTheRootHandOff) {
  struct TCase {
    uint16_t whiteMovesPlayed;
    bool bAuxMateSearch, bHandOff;
  };
  const TCase cases[] = {{1, false, true}, {2, false, true}, {3, false, false}, {3, true, true}, {4, true, false}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_nDepth == FFM_DEPTH_BY_POSITION) continue;  // its probe would search under the stop
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ", " + std::to_string(c.whiteMovesPlayed) +
                               " moves played, aux " + std::to_string(c.bAuxMateSearch);
      constexpr uint16_t NODE_PLIES = 13;
      TSearchProblem problem("8/8/8/4k3/8/8/8/K3N3 w - - 0 1", NODE_PLIES + 2, 1);
      TProblem& owner = problem.Problem();
      TChessboard& root = problem.Root();
      PrepareSearch(root, owner, row.m_Cell);
      owner.m_nMultithreadingLevels = 3;
      owner.m_bAuxMateSearch = c.bAuxMateSearch;
      TSearchData& data = *root.m_pSearchData;
      data.m_nRootWorkers = 4;
      TChessboard& node = data.m_pPlyStack[NODE_PLIES + 1];
      node = root;
      node.m_nMoves = NODE_PLIES;
      node.m_pParent = &root;
      node.m_nRootMoves = uint16_t(NODE_PLIES + 2 * c.whiteMovesPlayed);
      data.m_aMoveCount[NODE_PLIES] = UNTOUCHED;
      ASSERT_TRUE(owner.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
      EXPECT_EQ(row(node, UNBOUNDED), RESULT_NO_MATE) << name;
      EXPECT_EQ(data.m_aMoveCount[NODE_PLIES] == UNTOUCHED, c.bHandOff) << name;
    }
  }
}

}  // namespace

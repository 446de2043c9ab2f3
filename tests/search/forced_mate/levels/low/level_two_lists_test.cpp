// The white move list of the level-2 node, row by row through its 72 cells:
// its own candidates ("check+excps"), or the lists that reach further back
// at the stored position (the node itself: "#1+"; the position two plies
// up: "threat #1"); and, through the 48 level-3 cells without full
// verification too, a level's shared list, which ends the node when other
// workers used it up, the scoring of a deep node, which never ends it, and
// the empty list.
#include <gtest/gtest.h>

#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint8_t UNTOUCHED = 0xee;

// The list of a type, in the builder form of the cell's mode: level 2's own
// list, or a list raised by the stored position.
uint8_t LevelTwoListLength(TChessboard& node, const TForcedMateCell& cell, int list, bool bRepetition) {
  TMove moves[CANDIDATE_LIST_SIZE];
  const bool bVerified = cell.m_nVerify == VERIFY_HEURISTICS_YES;
  if (list == 2) {
    return bVerified ? node.BuildForcedMateCandidates<2, VERIFY_HEURISTICS_YES, FFM_PLY_DEEPER>(moves, bRepetition)
                     : node.BuildForcedMateCandidates<2, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER>(moves, bRepetition);
  }
  return bVerified ? node.BuildForcedMateCandidatesOfType<1>(uint8_t(list), moves, bRepetition)
                   : node.BuildForcedMateCandidatesOfType<0>(uint8_t(list), moves, bRepetition);
}

// The list a node builds is the one its move counts show (nothing settles
// it first: no probe with the quicker-mate depth 0, and three white moves
// keep the node analysis away), whatever the cell's other switches.
TEST(LevelTwoLists, TheStoredPositionChoosesTheListFromThirteenPliesOn) {
  ExpectStoredPositionChoosesTheList(2,
                                     {
                                         {"the node matches", 17, false, -1, -1, 4},
                                         {"the node matches at twelve plies: its own list", 17, false, -1, 12, 2},
                                         {"the grandparent matches six plies down", 19, true, -1, -1, 3},
                                         {"five plies down the grandparent is not asked", 19, true, 18, -1, 2},
                                     },
                                     LevelTwoListLength);
}

// A doubtful reason the node found set: kept unless the node names its own.
constexpr int32_t EARLIER = 0x40;

// The node under the forced-mate heuristic alone, the doubtful reason set
// earlier; the logging cells write no file.
TSearchData& PrepareWithEarlierReason(TChessboard& node) {
  node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  node.m_HeurParams = node.ComputeHeurParams();
  TSearchData& data = *node.m_pSearchData;
  data.m_bLogMoves = 0;
  data.m_nDoubtfulReason = EARLIER;
  return data;
}

// A shared list whose one move, the mate, another worker took ends the node
// with no mate and no list of its own, the hand-over consumed and the
// doubtful reason left as it was.
TEST(LevelTwoLists, ASharedListUsedUpEndsTheNode) {
  for (const TForcedMateCellEntry& row : LevelTwoAndUnverifiedLevelThreeCells()) {
    for (const bool bTaken : {false, true}) {
      const std::string name = ForcedMateCellName(row.m_Cell) + (bTaken ? ", taken" : "");
      TSearchProblem problem(twin_nodes::MATE_IN_THREE, 5, 1);
      TChessboard& node = problem.Root();
      TSearchData& data = PrepareWithEarlierReason(node);
      TSharedListHandOver handOver(node, {"d6d7"});
      if (bTaken) handOver.m_Shared.TakeNextMoveIndex();
      EXPECT_EQ(row(node, 3), bTaken ? RESULT_NO_MATE : RESULT_MATE) << name;
      EXPECT_EQ(data.m_nRootListMode, 0) << name;
      EXPECT_EQ(data.m_nDoubtfulReason, EARLIER) << name;
    }
  }
}

// From thirteen plies in both the forced-mate depth and the plies left the
// list is scored and cut; the scoring settles nothing: on the rook's mate
// in one, which the endgame data know, the node still walks its list and
// proves the mate there (no probe with the quicker-mate depth 0).
TEST(LevelTwoLists, TheScoringOfADeepNodeEndsNoNode) {
  for (const TForcedMateCellEntry& row : LevelTwoAndUnverifiedLevelThreeCells()) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || row.m_Cell.m_bLog) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TSearchProblem problem("k7/8/1K6/8/8/8/8/7R w - - 0 1", 13, 1);
    problem.Problem().m_shLookForQuickerMateDepth = 0;
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    node.m_HeurParams = node.ComputeHeurParams();
    TSearchData& data = *node.m_pSearchData;
    data.m_aMoveCount[13] = UNTOUCHED;
    EXPECT_EQ(row(node, 7), RESULT_MATE) << name;
    EXPECT_NE(data.m_aMoveCount[13], UNTOUCHED) << name << ": no list walked";
  }
}

// White has no check to give and no move that threatens mate: the lists of
// levels 2 and 3 stay empty, and the node answers no mate and stores
// nothing; the logging cells name the forced-mate heuristic as the reason,
// the silent ones leave it as it was.
TEST(LevelTwoLists, AnEmptyListIsNoMateWithTheForcedMateHeuristicAsItsReason) {
  for (const TForcedMateCellEntry& row : LevelTwoAndUnverifiedLevelThreeCells()) {
    const std::string name = ForcedMateCellName(row.m_Cell);
    TSearchProblem problem(twin_nodes::NO_CHECKS, 11, 1);
    TChessboard& node = problem.Root();
    TSearchData& data = PrepareWithEarlierReason(node);
    data.m_aMoveCount[11] = UNTOUCHED;
    EXPECT_EQ(row(node, 0x7fff), RESULT_NO_MATE) << name;
    EXPECT_EQ(data.m_aMoveCount[11], 0) << name << ": the list";
    EXPECT_EQ(data.m_nDoubtfulReason, row.m_Cell.m_bLog ? int32_t(SH_FINDFORCEDMATE) : EARLIER) << name;
    EXPECT_EQ(node.LookupInTempRegister(11, 11), REGISTER_UNKNOWN) << name;
  }
}

}  // namespace

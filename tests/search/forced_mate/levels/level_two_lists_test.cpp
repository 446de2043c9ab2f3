// The white move list of the level-2 node, row by row through its 72 cells:
// its own candidates ("check+excps"), or the lists that reach further back
// at the stored position (the node itself: "#1+"; the position two plies
// up: "threat #1"); and, through the 48 level-3 cells without full
// verification too, a level's shared list, which ends the node when other
// workers used it up, the scoring of a deep node, which never ends it, and
// the empty list.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint8_t UNTOUCHED = 0xee;

// Rxa2 wins the black pawn and the rook goes back: four plies down the
// position is the root's but for the pawn, so the node there matches, and
// two plies further the node's grandparent does.
constexpr const char* PAWN_ON_A2 = "7k/8/6K1/8/8/1P1B4/p7/R7 w - - 0 1";

// The list a node builds is the one its move counts show (nothing settles
// it first: no probe with the quicker-mate depth 0, and three white moves
// keep the node analysis away), whatever the cell's other switches.
TEST(LevelTwoLists, TheStoredPositionChoosesTheListFromThirteenPliesOn) {
  struct TCase {
    const char* name;
    uint16_t rootPlies;
    bool bOn;                          // two plies on after the rook went back
    int16_t rootPliesSeen, pliesSeen;  // what the node reads; -1: its own
    int type;
  };
  const TCase cases[] = {
      {"the node matches", 17, false, -1, -1, 4},
      {"the node matches at twelve plies: its own list", 17, false, -1, 12, 2},
      {"the grandparent matches six plies down", 19, true, -1, -1, 3},
      {"five plies down the grandparent is not asked", 19, true, 18, -1, 2},
  };
  for (const TCase& c : cases) {
    for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(2)) {
      if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || row.m_Cell.m_bLog) continue;
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TSearchProblem problem(PAWN_ON_A2, c.rootPlies, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& back = PlayVariantLine(problem.Root(), {"a1a2", "h8g8", "a2a1", "g8h8"});
      TChessboard& node = c.bOn ? PlayVariantLine(back, {"g6h6", "h8g8"}) : back;
      if (c.rootPliesSeen >= 0) node.m_nRootMoves = uint16_t(c.rootPliesSeen);
      if (c.pliesSeen >= 0) node.m_nMoves = uint16_t(c.pliesSeen);  // lowered only: the child slots stay free
      const uint16_t plies = node.m_nMoves;
      const bool bVerified = row.m_Cell.m_nVerify == VERIFY_HEURISTICS_YES;
      const bool bRepetition = node.IsRepetitionAfterWhiteCaptures(8);
      TMove expected[CANDIDATE_LIST_SIZE];
      uint8_t count = 0;
      if (c.type == 2) {
        count = bVerified ? node.BuildForcedMateCandidates<2, VERIFY_HEURISTICS_YES, FFM_PLY_DEEPER>(expected, bRepetition)
                          : node.BuildForcedMateCandidates<2, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER>(expected, bRepetition);
      } else {
        count = bVerified ? node.BuildForcedMateCandidatesOfType<1>(uint8_t(c.type), expected, bRepetition)
                          : node.BuildForcedMateCandidatesOfType<0>(uint8_t(c.type), expected, bRepetition);
      }
      TSearchData& data = *node.m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      row(node, 3);
      EXPECT_EQ(int(data.m_aMoveCount[plies]), int(count)) << name;
    }
  }
}

// A shared list whose one move, the mate, another worker took ends the node
// with no mate and no list of its own, the hand-over consumed and the
// doubtful reason left as it was.
TEST(LevelTwoLists, ASharedListUsedUpEndsTheNode) {
  constexpr int32_t EARLIER = 0x40;
  for (const TForcedMateCellEntry& row : LevelTwoAndUnverifiedLevelThreeCells()) {
    for (const bool bTaken : {false, true}) {
      const std::string name = ForcedMateCellName(row.m_Cell) + (bTaken ? ", taken" : "");
      TSearchProblem problem(twin_nodes::MATE_IN_THREE, 5, 1);
      TChessboard& node = problem.Root();
      node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
      node.m_HeurParams = node.ComputeHeurParams();
      TSearchData& data = *node.m_pSearchData;
      data.m_bLogMoves = 0;
      data.m_nDoubtfulReason = EARLIER;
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
  constexpr int32_t EARLIER = 0x40;
  for (const TForcedMateCellEntry& row : LevelTwoAndUnverifiedLevelThreeCells()) {
    const std::string name = ForcedMateCellName(row.m_Cell);
    TSearchProblem problem(twin_nodes::NO_CHECKS, 11, 1);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    node.m_HeurParams = node.ComputeHeurParams();
    TSearchData& data = *node.m_pSearchData;
    data.m_bLogMoves = 0;
    data.m_nDoubtfulReason = EARLIER;
    data.m_aMoveCount[11] = UNTOUCHED;
    EXPECT_EQ(row(node, 0x7fff), RESULT_NO_MATE) << name;
    EXPECT_EQ(data.m_aMoveCount[11], 0) << name << ": the list";
    EXPECT_EQ(data.m_nDoubtfulReason, row.m_Cell.m_bLog ? int32_t(SH_FINDFORCEDMATE) : EARLIER) << name;
    EXPECT_EQ(node.LookupInTempRegister(11, 11), REGISTER_UNKNOWN) << name;
  }
}

}  // namespace

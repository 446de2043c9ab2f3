// The candidate list of a level-8 node in every cell of the level: its own
// type-8 list, or the type-9 list that reaches further back at the stored
// position (the node itself, or the position two plies up, with a black
// pawn won); and the replies a quiet candidate meets.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// Rxa2 wins the black pawn and the rook goes back: four plies down the
// position is the root's but for the pawn, so the node there matches, and
// two plies further (b4 Kf8) the node's grandparent does. In both nodes the
// type-9 list is longer than the type-8 list.
constexpr const char* PAWN_ON_A2 = "8/5k2/8/6K1/8/1P6/p7/R7 w - - 0 1";

// The list of the type the node should build, in the cell's builder form.
uint8_t ListOfType(TChessboard& node, int type, int verify, TMove* moves) {
  if (verify == VERIFY_HEURISTICS_YES) {
    return type == 8 ? node.BuildForcedMateCandidates<8, VERIFY_HEURISTICS_YES, FFM_PLY_DEEPER>(moves, false)
                     : node.BuildForcedMateCandidatesOfType<VERIFY_HEURISTICS_YES>(uint8_t(type), moves, false);
  }
  return type == 8 ? node.BuildForcedMateCandidates<8, VERIFY_HEURISTICS_NO, FFM_PLY_DEEPER>(moves, false)
                   : node.BuildForcedMateCandidatesOfType<VERIFY_HEURISTICS_NO>(uint8_t(type), moves, false);
}

// The list a node builds is the one its move counts show (nothing settles
// it first: no probe with the quicker-mate depth 0, and three white moves
// keep the node analysis and the fan-out away), whatever the cell's other
// switches. Type 10 is served by the type-9 builder.
// Through the silent cells: the builders are dear, and the logging twins
// answer alike (the log tests compare them).
TEST(LevelEightLists, TheStoredPositionChoosesTheListFromThirteenPliesOn) {
  const TStoredPositionCase cases[] = {
      {"the node matches", 17, false, -1, -1, 10},
      {"the node matches at twelve plies: its own list", 17, false, -1, 12, 8},
      {"the grandparent matches six plies down", 19, true, -1, -1, 9},
      {"five plies down the grandparent is not asked", 19, true, 18, -1, 8},
      {"the grandparent matches at twelve plies: its own list", 19, true, -1, 12, 8},
  };
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TStoredPositionCase& c : cases) {
    // The node as the case sets it up, in a problem of its own.
    struct TNode {
      TSearchProblem problem;
      TChessboard* node;
      TNode(const TStoredPositionCase& c) : problem(PAWN_ON_A2, c.rootPlies, 1) {
        problem.Problem().m_shLookForQuickerMateDepth = 0;
        node = &PlayToStoredPosition(problem.Root(), c, {"a1a2", "f7f8", "a2a1", "f8f7"}, {"b3b4", "f7f8"});
      }
    };
    // The counts by builder form, the verified one second.
    uint8_t expected[2];
    for (const int verify : {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_YES}) {
      TNode fixture(c);
      TMove list[CANDIDATE_LIST_SIZE], other[CANDIDATE_LIST_SIZE];
      const uint8_t count = ListOfType(*fixture.node, c.list, verify, list);
      // The case tells the types apart only where their lists differ.
      ASSERT_NE(count, ListOfType(*fixture.node, c.list == 8 ? 9 : 8, verify, other)) << c.name << " " << verify;
      expected[verify == VERIFY_HEURISTICS_YES] = count;
    }
    for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
      if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || row.m_Cell.m_bLog) continue;
      TNode fixture(c);
      TSearchData& data = *fixture.node->m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      row(*fixture.node, 3);
      EXPECT_EQ(int(data.m_aMoveCount[fixture.node->m_nMoves]),
                int(expected[row.m_Cell.m_nVerify == VERIFY_HEURISTICS_YES]))
          << c.name << ", " << ForcedMateCellName(row.m_Cell);
    }
  }
}

// A lone pawn cannot mate: level 8's list stays empty and the node answers
// no mate; the logging cells name the forced-mate heuristic as the reason,
// the silent ones leave the reason as it was.
TEST(LevelEightLists, AnEmptyListIsNoMateWithTheForcedMateHeuristicAsItsReason) {
  constexpr int32_t EARLIER = 0x40;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    const std::string name = ForcedMateCellName(row.m_Cell);
    TCellProblem problem("8/8/8/8/8/8/5k1P/7K w - - 0 1", 5, 1);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    node.m_HeurParams = node.ComputeHeurParams();
    TSearchData& data = *node.m_pSearchData;
    data.m_chVerifyHeuristics = int8_t(row.m_Cell.m_nVerify);
    data.m_bLogMoves = 0;  // the reason is set all the same; the log tests read the line
    data.m_nDoubtfulReason = EARLIER;
    data.m_aMoveCount[5] = 0xee;
    EXPECT_EQ(row(node, 0x7ffe), RESULT_NO_MATE) << name;
    EXPECT_EQ(data.m_aMoveCount[5], 0) << name;
    EXPECT_EQ(data.m_nDoubtfulReason, row.m_Cell.m_bLog ? int32_t(SH_FINDFORCEDMATE) : EARLIER) << name;
  }
}

// The replies of a quiet white move: every black figure's moves and, where
// Black may pass, the pass last; against a check the evasions alone, never
// the pass. The generators leave the priority byte as they found it: the
// pass is written with 0, and the move maker writes it for every other reply
// it plays, so no unset byte reaches a played reply's last move.
TEST(LevelEightReplies, AQuietMoveMeetsEveryReplyAndThePassLast) {
  struct TCase {
    const char* fen;  // Black to move
    uint8_t passBits;
    bool bPassLast;
  };
  const TCase cases[] = {
      {"4k3/p7/8/8/8/8/8/R3K3 b - - 0 1", 0, false},
      {"4k3/p7/8/8/8/8/8/R3K3 b - - 0 1", 2, true},
      {"4k3/p7/8/8/8/8/8/4K2R b - - 0 1", 1, true},
      {"R3k3/p7/8/8/8/8/8/4K3 b - - 0 1", 1, false},  // in check
  };
  constexpr int8_t UNSET = 0x55;
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 5, 1);
    TChessboard& child = problem.Root();
    child.m_OneColorPlayMode = c.passBits;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    for (TMove& reply : replies) reply.m_Priority = UNSET;
    const uint8_t count = GenerateBlackReplyList(child, replies);
    ASSERT_GT(count, 0) << c.fen;
    EXPECT_EQ(child.m_BlackKingChecker != CHECKER_NONE, c.fen[0] == 'R') << c.fen;
    EXPECT_EQ(replies[count - 1].IsPass(), c.bPassLast) << c.fen << " pass bits " << int(c.passBits);
    EXPECT_EQ(std::count_if(replies, replies + count, [](const TMove& m) { return m.IsPass(); }), c.bPassLast ? 1 : 0)
        << c.fen;
    for (uint8_t i = 0; i < count; ++i) {
      TChessboard& after = child.CopyToNextPly();
      if (after.MakeBlackMove(replies[i], false) == MM_NOTMADE) continue;
      EXPECT_EQ(after.m_LastMove.m_Priority, 0) << c.fen << " reply " << int(i);
    }
  }
}

// Level 8 searches quiet candidates like checks: the quiet key of the mate
// in three (past the node's three-ply probe) is proved in every cell, and a
// quiet move that stalemates is no mate.
TEST(LevelEightReplies, AQuietKeyIsSearchedAndAStalemateIsNoMate) {
  struct TCase {
    const char* fen;
    int8_t expected;
  };
  const TCase cases[] = {{twin_nodes::QUIET_KEY, RESULT_MATE}, {twin_nodes::STALEMATE, RESULT_NO_MATE}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      TCellProblem problem(c.fen, 5, 1);
      TChessboard& root = problem.Root();
      root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
      root.m_HeurParams = root.ComputeHeurParams();
      root.m_pSearchData->m_chVerifyHeuristics = int8_t(row.m_Cell.m_nVerify);
      root.m_pSearchData->m_bLogMoves = 0;  // the logging cells write no file
      EXPECT_EQ(row(root, 3), c.expected) << ForcedMateCellName(row.m_Cell) << ": " << c.fen;
    }
  }
}

}  // namespace

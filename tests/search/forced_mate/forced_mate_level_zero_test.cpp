// The level-0 node of the forced-mate search, row by row through its 72
// cells: it follows checking white moves only, ends when a level's shared
// list has no move left for it, drops a white move that brings back an
// earlier position (black castling rights included), and takes a check
// whose replies the screening all drops for mate.
#include <gtest/gtest.h>

#include <optional>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;

// The root's word is the forced-mate heuristic alone; the logging cells
// write no log file (their log lines are the log tests' matter).
void PrepareSearch(TChessboard& root) {
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_bLogMoves = 0;
}

// A mate in three whose first move is quiet (Rd8 and not the checks of
// the pawns): level 0 never finds it, from its own list or from a level's
// shared list of every legal move, which it uses up. Its three-ply probe
// does not reach the mate.
constexpr const char* QUIET_KEY = "R7/2P3K1/6P1/8/8/8/8/6k1 w - - 0 1";
// A mate in three by checks: Kd7 discovers the rook's check.
constexpr const char* CHECKING_KEY = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";

TEST(ForcedMateLevelZero, AQuietWhiteMoveIsNeverSearched) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    for (const bool bShared : {false, true}) {
      TSearchProblem problem(QUIET_KEY, 5, 1);
      PrepareSearch(problem.Root());
      std::optional<TSharedListHandOver> node;
      if (bShared) node.emplace(problem.Root(), std::initializer_list<const char*>{});
      EXPECT_EQ(row(problem.Root(), 3), RESULT_NO_MATE) << ForcedMateCellName(row.m_Cell) << " " << bShared;
      if (bShared) {
        EXPECT_EQ(node->m_Shared.TakeNextMoveIndex(), node->m_Shared.m_nCount) << ForcedMateCellName(row.m_Cell);
      }
    }
  }
}

// A shared list whose one move, the key, another worker took ends the node
// with no mate, the hand-over consumed.
TEST(ForcedMateLevelZero, ASharedListUsedUpEndsTheNode) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    for (const bool bTaken : {false, true}) {
      TSearchProblem problem(CHECKING_KEY, 5, 1);
      PrepareSearch(problem.Root());
      TSharedListHandOver node(problem.Root(), {"d6d7"});
      if (bTaken) node.m_Shared.TakeNextMoveIndex();
      EXPECT_EQ(row(problem.Root(), 3), bTaken ? RESULT_NO_MATE : RESULT_MATE)
          << ForcedMateCellName(row.m_Cell) << " " << bTaken;
      EXPECT_EQ(problem.Root().m_pSearchData->m_nRootListMode, 0) << ForcedMateCellName(row.m_Cell);
    }
  }
}

// Ng4-f6+ from the node brings back the position after the first Ng4-f6+
// (Kd8, its one answer and the only one generated, so that no screening
// settles the move unseen; the knight's step away and the king's back), four
// plies up, or eight with the h1 rook's h2 and back between. The black
// king's step took Black's castling rights: not the same position, the
// check is searched and its one reply shown. The same squares without the
// rights (withheld from the start), and a white right lost on the way,
// count for nothing: the check is dropped. The quicker-mate form with depth
// 0 runs no probe, which would show moves of its own at that ply.
TEST(ForcedMateLevelZero, OnlyBlackCastlingRightsBreakARepetition) {
  struct TCase {
    const char* fen;
    std::initializer_list<const char*> line;
    bool bSearched;
  };
  const TCase cases[] = {
      {"r3kn1r/3pnp2/8/8/6N1/B7/8/2K5 w kq - 0 1", {"g4f6", "e8d8", "f6g4", "d8e8"}, true},
      {"r3kn1r/3pnp2/8/8/6N1/B7/8/2K5 w - - 0 1", {"g4f6", "e8d8", "f6g4", "d8e8"}, false},
      {"4kn2/3pnp2/8/8/6N1/B7/8/4K2R w K - 0 1",
       {"g4f6", "e8d8", "h1h2", "d8c8", "h2h1", "c8d8", "f6g4", "d8e8"},
       false},
  };
  constexpr uint8_t UNTOUCHED = 77;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      TSearchProblem problem(c.fen, 13, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      PrepareSearch(problem.Root());
      TChessboard& node = PlayLine(problem.Root(), c.line);
      TSharedListHandOver shared(node, {"g4f6"});
      TSearchData& data = *node.m_pSearchData;
      data.m_aMoveCount[node.m_nMoves - 1] = UNTOUCHED;
      row(node, UNBOUNDED);
      EXPECT_EQ(data.m_aMoveCount[node.m_nMoves - 1] != UNTOUCHED, c.bSearched) << ForcedMateCellName(row.m_Cell) << " " << c.fen;
    }
  }
}

// Be4+ against the cornered king under the strict edge rule: after Kb8,
// its one answer, Rh8 mates, and the verified screening drops it (with the
// king's two steps the generator lists onto guarded squares). No reply is
// left: the check counts as mate, and the cells with the register probe
// store it. The other modes screen nothing away and search the reply. The
// quicker-mate form with depth 0 runs no probe, which would find the mate
// before the list.
TEST(ForcedMateLevelZero, AScreeningThatDropsEveryReplyCountsAsMate) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    TSearchProblem problem("k7/7B/1K6/8/8/8/8/7R w - - 0 1", 11, 1);
    problem.Problem().m_shLookForQuickerMateDepth = 0;
    TChessboard& root = problem.Root();
    PrepareSearch(root);
    root.m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    TSearchData& data = *root.m_pSearchData;
    data.m_bKeepKingStrict = 1;
    TSharedListHandOver shared(root, {"h7e4"});
    data.m_aMoveCount[10] = UINT8_MAX;
    EXPECT_EQ(row(root, UNBOUNDED), RESULT_MATE) << ForcedMateCellName(cell);
    const bool bVerified = cell.m_nVerify == VERIFY_HEURISTICS_YES;
    EXPECT_EQ(data.m_aMoveCount[10], bVerified ? 0 : 1) << ForcedMateCellName(cell) << ": the replies left";
    EXPECT_EQ(root.LookupInTempRegister(11, 11), cell.m_bProbe ? REGISTER_MATE : REGISTER_UNKNOWN) << ForcedMateCellName(cell);
  }
}

}  // namespace

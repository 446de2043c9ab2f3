// The level-1 node of the forced-mate search, row by row through its 72
// cells, the twelve a solve enters and the sixty reached only from
// themselves: it pursues quiet candidates and answers them with every black
// reply, ends near the horizon with the short mate tests, asks the
// temporary register only with the register probe and above nine root
// plies, stores the mates its own loop proves only with the register
// probe, within the moves asked and the probe's extra moves, and gives its
// replies four moves after a queen move in the capped cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/instances/ffm_cells.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

using namespace twin_nodes;

constexpr uint16_t UNBOUNDED = 0x7fff;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// Mate in two whose only keys are quiet: Kb6 or Kc7 and Rh8 mate.
constexpr const char* QUIET_MATE_IN_TWO = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
// A lone knight never mates; its checks make a list to walk.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

// The root's word is the forced-mate heuristic alone, in the cell's mode;
// the logging cells write no file (their lines are the log tests' matter).
void PrepareSearch(TChessboard& root, const TForcedMateCell& cell) {
  TSearchData& data = *root.m_pSearchData;
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  data.m_nFFMLevel = 1;
  data.m_bLogMoves = 0;
}

// What every call leaves as it found it: the node and the thread's level.
struct TNodeAndLevel {
  TNodeRecord m_Node;
  uint8_t m_nLevel;
  explicit TNodeAndLevel(const TChessboard& node) : m_Node(node), m_nLevel(node.m_pSearchData->m_nFFMLevel) {}
  bool operator==(const TNodeAndLevel&) const = default;
};

// The quiet key that level 0 never plays (Kb6, threatening Rh8 mate), the
// stalemating quiet move that is no mate, and the shallow endings: the
// three-ply test on the node itself with three plies left, on a copy cut to
// three plies when the forced-mate depth is three, and the mate in one
// alone for one move. The quicker-mate depth 0 leaves the quiet key to the
// move loop of the quicker-mate form; the other forms' probes see it.
TEST(LevelOneNode, QuietMovesStalemateAndTheShallowEndings) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {"the quiet key", QUIET_MATE_IN_TWO, 5, 3, RESULT_MATE},
      {"a stalemate is no mate", STALEMATE, 5, 3, RESULT_NO_MATE},
      {"three plies left, five moves asked", MATE_IN_TWO, 3, 5, RESULT_MATE},
      {"nine plies left, two moves asked", MATE_IN_TWO, 9, 2, RESULT_MATE},
      {"nine plies left, two moves asked, a mate in three", MATE_IN_THREE, 9, 2, RESULT_NO_MATE},
      {"one move asked: the mate in one", MATE_IN_ONE, 3, 1, RESULT_MATE},
      {"one move asked: no more than the mate in one", MATE_IN_TWO, 3, 1, RESULT_NO_MATE},
      {"no move asked", MATE_IN_ONE, 3, 0, RESULT_NO_MATE},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(c.fen, c.plies, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& root = problem.Root();
      PrepareSearch(root, row.m_Cell);
      const TNodeAndLevel before(root);
      EXPECT_EQ(row(root, c.whiteMoves), c.expected) << name;
      EXPECT_TRUE(TNodeAndLevel(root) == before) << name;
      EXPECT_EQ(root.m_pSearchData->m_nRootListMode, 0) << name;
    }
  }
}

// The mate of the node's own loop is stored within the smaller of the plies
// left and the forced-mate depth, with twice the probe's extra moves when
// they were used: Rh8 mates at once, the mate in two needs every reply
// searched. Only the cells with the register probe store it, and none
// below a root of nine plies. The quicker-mate depth 0 keeps every probe
// out of the tree.
TEST(LevelOneNode, TheLoopsMateIsStoredWithinTheMovesAskedByTheProbeCellsOnly) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, rootPlies, whiteMoves;
    int16_t extraMoves;
    uint16_t stored;  // 0: nothing
  };
  const TCase cases[] = {
      {"a check without an answer", MATE_IN_ONE, 11, 13, 5, 0, 9},
      {"a check without an answer below nine root plies", MATE_IN_ONE, 9, 9, 5, 0, 0},
      {"every reply mated, no depth limit, extra moves 2", MATE_IN_TWO, 9, 11, UNBOUNDED, 2, 13},
      {"every reply mated, four moves at eleven plies", MATE_IN_TWO, 11, 13, 4, 0, 7},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(c.fen, c.rootPlies, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& node = problem.Root();
      PrepareSearch(node, row.m_Cell);
      node.m_nMoves = c.plies;
      TSearchData& data = *node.m_pSearchData;
      data.m_bProbeExtraMovesUsed = c.extraMoves != 0;
      data.m_shProbeExtraMoves = c.extraMoves;
      EXPECT_EQ(row(node, c.whiteMoves), RESULT_MATE) << name;
      if (c.stored == 0) {
        EXPECT_EQ(node.LookupInTempRegister(15, 15), REGISTER_UNKNOWN) << name;
        continue;
      }
      const uint16_t shorter = uint16_t(c.stored - 2);
      EXPECT_EQ(node.LookupInTempRegister(c.stored, c.stored), row.m_Cell.m_bProbe ? REGISTER_MATE : REGISTER_UNKNOWN)
          << name;
      EXPECT_NE(node.LookupInTempRegister(shorter, shorter), REGISTER_MATE) << name;
    }
  }
}

// The probe before the list settles the mate in two at eleven plies below
// a root of thirteen in every cell, before any list is built: the depth-9
// and depth-11 forms with their nine-ply probe, the quicker-mate form with
// the five plies asked. The probe's own search records the node's mate
// within the plies it needed, so the register cannot tell the node's store
// (with the register probe only) from the probe's.
TEST(LevelOneNode, TheProbeSettlesTheNodeBeforeItsList) {
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    const std::string name = ForcedMateCellName(row.m_Cell);
    TCellProblem problem(MATE_IN_TWO, 13, 1);
    problem.Problem().m_shLookForQuickerMateDepth = 5;
    TChessboard& node = problem.Root();
    PrepareSearch(node, row.m_Cell);
    node.m_nMoves = 11;
    TSearchData& data = *node.m_pSearchData;
    data.m_aMoveCount[11] = UNTOUCHED;
    EXPECT_EQ(row(node, UNBOUNDED), RESULT_MATE) << name;
    EXPECT_EQ(data.m_aMoveCount[11], UNTOUCHED) << name;
    EXPECT_EQ(node.LookupInTempRegister(5, 5), REGISTER_MATE) << name;
  }
}

// What the register holds for the node answers it only in the cells with
// the register probe and only above nine plies at the root: a mate claimed
// for the lone knight answers 1 there and is searched in full (no mate)
// everywhere else. The heuristics' own no-mate of a real mate ends the node
// only in a pass with special heuristics and under the forced-mate
// heuristic; in the final pass, or without the heuristic in the node's
// word, the node searches and finds the mate.
TEST(LevelOneNode, TheRegisterAnswersOnlyTheProbeCellsAboveNineRootPlies) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t rootPlies;
    uint8_t pass;
    TSpecialHeuristics word;
    bool bClaimMate;  // else a no-mate in the heuristics' sub-register
    int8_t probeCellResult, otherCellResult;
  };
  const TCase cases[] = {
      {"a claimed mate", KNIGHT_CHECKS, 11, 1, SH_FINDFORCEDMATE, true, RESULT_MATE, RESULT_NO_MATE},
      {"a claimed mate below nine root plies", KNIGHT_CHECKS, 9, 1, SH_FINDFORCEDMATE, true, RESULT_NO_MATE,
       RESULT_NO_MATE},
      {"the heuristics' no-mate", MATE_IN_TWO, 11, 1, SH_FINDFORCEDMATE, false, RESULT_NO_MATE, RESULT_MATE},
      {"the heuristics' no-mate in the final pass", MATE_IN_TWO, 11, 2, SH_FINDFORCEDMATE, false, RESULT_MATE,
       RESULT_MATE},
      {"the heuristics' no-mate without the forced-mate heuristic", MATE_IN_TWO, 11, 1, SH_KEEPKINGONTHEEDGE, false,
       RESULT_MATE, RESULT_MATE},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(c.fen, c.rootPlies, c.pass);
      TChessboard& node = problem.Root();
      PrepareSearch(node, row.m_Cell);
      node.m_SpecialHeuristics = c.word;
      node.m_HeurParams = node.ComputeHeurParams();
      if (c.bClaimMate)
        problem.Problem().m_tempRegister.Insert(c.rootPlies, node, true);
      else
        node.StoreDoubtfulNoMateInTempRegister(c.rootPlies);
      EXPECT_EQ(row(node, UNBOUNDED), row.m_Cell.m_bProbe ? c.probeCellResult : c.otherCellResult) << name;
    }
  }
}

// The queen-move cap: against the bare king every white move of the root is
// a queen move or a king move, and the queen's give the replies four moves
// (seven plies) in the capped cells; the nodes below them get two moves at
// five plies, the shallow ending, which writes no move count at five and
// four plies. Uncapped, the nodes stand at 11, 9, 7 and 5 plies. A node
// with p plies left writes the counts of p (its list) and p - 1 (the
// replies of its move); no probe runs (quicker-mate depth 0).
TEST(LevelOneNode, ACappedCellSearchesFourMovesBelowAQueenMove) {
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(1)) {
    if (row.m_Cell.m_bLog != 0 || row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const uint16_t moves : {uint16_t(6), UNBOUNDED}) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ", moves " + std::to_string(moves);
      TCellProblem problem("8/8/8/3k4/8/8/8/K5Q1 w - - 0 1", 11, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& node = problem.Root();
      PrepareSearch(node, row.m_Cell);
      TSearchData& data = *node.m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      EXPECT_EQ(row(node, moves), RESULT_NO_MATE) << name;
      EXPECT_NE(data.m_aMoveCount[6], UNTOUCHED) << name;
      EXPECT_EQ(data.m_aMoveCount[5] != UNTOUCHED, row.m_Cell.m_bCap == 0) << name;
      EXPECT_EQ(data.m_aMoveCount[4] != UNTOUCHED, row.m_Cell.m_bCap == 0) << name;
    }
  }
}

}  // namespace

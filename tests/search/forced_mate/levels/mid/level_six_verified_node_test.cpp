// The forced-mate node through the verified block of level 6 and every cell
// of level 7, live or not: the shallow endings, the register read at its
// entry, the probe's and the loop's stores, and the plain results.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "support/scoped_setting.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
// Beyond every store of these nodes, extra moves included.
constexpr uint16_t NO_RECORD_WITHIN = 15;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// Mate in two by checks, none in one.
constexpr const char* MATE_IN_TWO = twin_nodes::MATE_IN_TWO;
// Mate in three, none in two.
constexpr const char* MATE_IN_THREE = twin_nodes::MATE_IN_THREE;
// A lone knight never mates; its checks make a list to walk.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";


// A node of plies left below a search root of rootPlies, in a pass with the
// forced-mate heuristic, searched by the cell in its own mode.
struct TNode {
  TNode(const TForcedMateCellEntry& entry, const char* fen, uint16_t plies, uint16_t rootPlies, uint8_t pass = 1)
      : m_Problem(fen, rootPlies, pass) {
    TChessboard& node = Node();
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    node.m_HeurParams = node.ComputeHeurParams();
    node.m_nMoves = plies;
    Data().m_chVerifyHeuristics = int8_t(entry.m_Cell.m_nVerify);
    Data().m_nFFMLevel = uint8_t(entry.m_Cell.m_nLevel);
    Data().m_bLogMoves = 0;  // the logging cells write no file: their lines are the log tests' matter
  }
  TChessboard& Node() { return m_Problem.Root(); }
  TSearchData& Data() { return *Node().m_pSearchData; }
  bool IsStoredWithin(uint16_t plies) { return Node().LookupInTempRegister(plies, plies) == REGISTER_MATE; }

  TCellProblem m_Problem;
};

// The node's answer and the register's record of its mate, the plies it is
// stored within (0: nothing stored). The cells without the register probe
// make no record of their own outside a fan-out; the probes they call keep
// their own use of the register.
TEST(LevelSixVerifiedAndLevelSeven, EntryProbeAndLoopByTheMovesAsked) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, rootPlies, whiteMoves;
    int16_t extraMoves;
    int8_t expected;
    uint16_t storedWithin;
    bool bProbed;  // a probe proves the mate and records it on its own, whatever the cell
  };
  const TCase cases[] = {
      {"one move: the mate in one alone", MATE_IN_TWO, 7, 11, 1, 0, RESULT_NO_MATE, 0, false},
      {"one move, a mate in one: not stored", MATE_IN_ONE, 7, 11, 1, 0, RESULT_MATE, 0, false},
      {"two moves at seven plies: three plies on a copy", MATE_IN_TWO, 7, 11, 2, 0, RESULT_MATE, 0, true},
      {"two moves, a mate in three", MATE_IN_THREE, 7, 11, 2, 0, RESULT_NO_MATE, 0, false},
      {"the probe's mate, within the plies left", MATE_IN_TWO, 7, 11, UNBOUNDED, 0, RESULT_MATE, 7, true},
      {"a root of nine plies stores nothing", MATE_IN_TWO, 7, 9, UNBOUNDED, 0, RESULT_MATE, 0, false},
      {"two extra moves at seven plies, node plies nine", MATE_IN_TWO, 7, 11, 5, 2, RESULT_MATE, 11, true},
      // The three-ply probe misses it: the loop's mate, within the node's plies.
      {"the loop's mate, within five of nine", MATE_IN_THREE, 9, 11, 3, 0, RESULT_MATE, 5, false},
      {"a stalemate is no mate", twin_nodes::STALEMATE, 5, 11, 3, 0, RESULT_NO_MATE, 0, false},
  };
  for (const TForcedMateCellEntry& entry : VerifiedLevelSixAndLevelSevenCells()) {
    for (const TCase& c : cases) {
      const std::string where = ForcedMateCellName(entry.m_Cell) + ": " + c.name;
      TNode node(entry, c.fen, c.plies, c.rootPlies);
      node.Data().m_bProbeExtraMovesUsed = c.extraMoves != 0;
      node.Data().m_shProbeExtraMoves = c.extraMoves;
      EXPECT_EQ(entry(node.Node(), c.whiteMoves), c.expected) << where;
      EXPECT_EQ(node.Node().m_nMoves, c.plies) << where;
      const uint16_t stored = entry.m_Cell.m_bProbe ? c.storedWithin : 0;
      if (c.bProbed) {
        // The probe's own records hold shorter mates: only the node's bound can be read.
        if (stored != 0) {
          EXPECT_TRUE(node.IsStoredWithin(stored)) << where;
        }
        continue;
      }
      if (stored == 0) {
        EXPECT_FALSE(node.IsStoredWithin(NO_RECORD_WITHIN)) << where;
        continue;
      }
      EXPECT_TRUE(node.IsStoredWithin(stored)) << where;
      EXPECT_FALSE(node.IsStoredWithin(uint16_t(stored - 2))) << where;
    }
  }
}

// The register answers at the entry only for the cells with its probe and
// only above nine plies at the root: a record that claims a mate for the
// lone knight's position. Its doubtful no-mate for a mate in two settles
// the node only before the final pass and under the forced-mate heuristic.
TEST(LevelSixVerifiedAndLevelSeven, TheRegisterAnswersAtTheEntry) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  enum class TRecord { Mate, DoubtfulNoMate };
  struct TCase {
    const char* name;
    const char* fen;
    TRecord record;
    uint16_t plies, rootPlies;
    uint8_t pass;
    TSpecialHeuristics word;
    int8_t searched, answered;  // without the register, and as the register answers
  };
  // The claim is of eleven plies at eleven left: the probe of nine plies
  // before the list does not read it.
  const TCase cases[] = {
      {"a mate claimed", KNIGHT_CHECKS, TRecord::Mate, 11, 11, 1, SH_FINDFORCEDMATE, RESULT_NO_MATE, RESULT_MATE},
      {"a mate claimed below a root of nine", KNIGHT_CHECKS, TRecord::Mate, 9, 9, 1, SH_FINDFORCEDMATE,
       RESULT_NO_MATE, RESULT_NO_MATE},
      {"a doubtful no-mate", MATE_IN_TWO, TRecord::DoubtfulNoMate, 7, 11, 1, SH_FINDFORCEDMATE, RESULT_MATE,
       RESULT_NO_MATE},
      {"a doubtful no-mate in the final pass", MATE_IN_TWO, TRecord::DoubtfulNoMate, 7, 11, 2, SH_FINDFORCEDMATE,
       RESULT_MATE, RESULT_MATE},
      {"a doubtful no-mate without the forced-mate heuristic", MATE_IN_TWO, TRecord::DoubtfulNoMate, 7, 11, 1, 0,
       RESULT_MATE, RESULT_MATE},
  };
  for (const TForcedMateCellEntry& entry : VerifiedLevelSixAndLevelSevenCells()) {
    for (const TCase& c : cases) {
      const std::string where = ForcedMateCellName(entry.m_Cell) + ": " + c.name;
      TNode node(entry, c.fen, c.plies, c.rootPlies, c.pass);
      TChessboard& position = node.Node();
      position.m_SpecialHeuristics = c.word;
      position.m_HeurParams = position.ComputeHeurParams();
      // Stored past the gate of the root's plies: the record is there either way.
      position.m_nRootMoves = 11;
      if (c.record == TRecord::Mate)
        position.StoreInTempRegister(c.plies, true);
      else
        position.StoreDoubtfulNoMateInTempRegister(c.plies);
      position.m_nRootMoves = c.rootPlies;
      EXPECT_EQ(entry(position, UNBOUNDED), entry.m_Cell.m_bProbe ? c.answered : c.searched) << where;
    }
  }
}

}  // namespace

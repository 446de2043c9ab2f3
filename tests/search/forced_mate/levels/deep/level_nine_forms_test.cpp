// The forms of the level-9 node through the cells of its level: the
// current-line report and the line-move probe that only the depth-9 cells
// run, and the search log of the logging cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_log_support.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
// White has no legal move: the node finds nothing at once.
constexpr const char* NO_MOVES = "8/8/8/8/8/p7/P1k5/K7 w - - 0 1";

// A level-9 node: the root of a problem with plies left, standing for a node
// below a search root of rootPlies, under the forced-mate heuristic in the
// cell's mode, with the thread at level 9.
struct TNineRoot {
  TNineRoot(const TForcedMateCell& cell, const char* fen, uint16_t plies, uint16_t rootPlies)
      : m_Problem(fen, plies, 1), m_Node(m_Problem.Root()) {
    m_Node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    m_Node.m_pSearchData->m_chVerifyHeuristics = int8_t(cell.m_nVerify);
    m_Node.m_pSearchData->m_nFFMLevel = 9;
    m_Node.m_pSearchData->m_bLogMoves = 0;
    m_Node.m_HeurParams = m_Node.ComputeHeurParams();
    m_Node.m_nRootMoves = rootPlies;
  }
  TCellProblem m_Problem;
  TChessboard& m_Node;
};

// How often the node itself reported its line (its probes run on it as
// well, with fewer plies).
class TNodeReports {
 public:
  explicit TNodeReports(const TChessboard& node) {
    s_pNode = &node;
    s_nPlies = node.m_nMoves;
    s_nReports = 0;
    SetCurrentLineCallback(Record);
  }
  ~TNodeReports() { SetCurrentLineCallback(nullptr); }
  TNodeReports(const TNodeReports&) = delete;
  TNodeReports& operator=(const TNodeReports&) = delete;
  static int Count() { return s_nReports; }

 private:
  static void Record(TChessboard* position, const char*, const TChessboard*) {
    if (position == s_pNode && position->m_nMoves == s_nPlies) ++s_nReports;
  }
  static inline const TChessboard* s_pNode = nullptr;
  static inline uint16_t s_nPlies = 0;
  static inline int s_nReports = 0;
};

// The depth-9 cells report the node's line at eleven plies left, and every
// 32 plies further up while the node lies eleven plies or more below the
// root; never at 13 or 15. A node the register answers at entry reports
// nothing. The other forms never report their own node.
TEST(LevelNineForms, TheDepthNineCellsReportTheCurrentLine) {
  struct TCase {
    const char* name;
    uint16_t plies, rootPlies;
    bool bClaimed;  // the register holds the node as mate
    bool bReports;
  };
  const TCase cases[] = {
      {"eleven plies at the root", 11, 11, false, true},
      {"43 plies, twelve below the root", 43, 55, false, true},
      {"43 plies, ten below the root", 43, 53, false, false},
      {"13 plies", 13, 15, false, false},
      {"15 plies", 15, 17, false, false},
      {"eleven plies answered by the register", 11, 13, true, true},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TNineRoot node(row.m_Cell, NO_MOVES, c.plies, c.rootPlies);
      if (c.bClaimed) node.m_Problem.Problem().m_tempRegister.Insert(c.plies, node.m_Node, true);
      const TNodeReports reports(node.m_Node);
      const int8_t expected = c.bClaimed && row.m_Cell.m_bProbe ? RESULT_MATE : RESULT_NO_MATE;
      EXPECT_EQ(row(node.m_Node, UNBOUNDED), expected) << name;
      const bool bAnsweredAtEntry = c.bClaimed && row.m_Cell.m_bProbe;
      const bool bReports = c.bReports && row.m_Cell.m_nDepth == FFM_DEPTH_BY_POSITION && !bAnsweredAtEntry;
      EXPECT_EQ(TNodeReports::Count(), bReports ? 1 : 0) << name;
    }
  }
}

// Rh8 cuts the black king off on its rank: a mate in six that no probe of
// nine plies sees. Above fifteen plies left the depth-9 cells follow the
// failed nine-ply probe with the line moves beside the black king, which
// prove it before any list, stored within eleven plies by the cells with
// the register probe.
TEST(LevelNineForms, TheLineMovesBesideTheKingFollowTheNinePlyProbe) {
  constexpr uint16_t PLIES = 17;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_BY_POSITION) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TNineRoot node(row.m_Cell, "2k5/8/K7/8/8/8/8/7R w - - 0 1", PLIES, PLIES);
    node.m_Node.m_pSearchData->m_aMoveCount[PLIES] = 0xee;
    EXPECT_EQ(row(node.m_Node, UNBOUNDED), RESULT_MATE) << name;
    EXPECT_EQ(node.m_Node.m_pSearchData->m_aMoveCount[PLIES], 0xee) << name << ": no list";
    EXPECT_EQ(node.m_Node.LookupInTempRegister(11, 11), row.m_Cell.m_bProbe ? REGISTER_MATE : REGISTER_UNKNOWN)
        << name;
  }
}

// The logging cells' lines at level 9: a shortcut short of the horizon says
// that the forced-mate depth ran out; an empty list built at the node ends
// it with one doubtful line naming the forced-mate heuristic at its level,
// "#5"; a level worker whose shared list is used up writes one doubtful
// line with the reason its search data holds. The silent twins write
// nothing.
TEST(LevelNineForms, TheLogOfTheLevel) {
  enum class TList { Own, UsedUp };
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, whiteMoves;
    TList list;
    std::initializer_list<const char*> parts;  // of the one line written
  };
  const TCase cases[] = {
      {"the depth runs out", twin_nodes::MATE_IN_THREE, 5, 2, TList::Own, {"end of FindForcedMate depth"}},
      {"an empty list", NO_MOVES, 5, UNBOUNDED, TList::Own, {"doubtful (", "FINDFORCEDMATE", "#5"}},
      {"a shared list used up", NO_MOVES, 5, UNBOUNDED, TList::UsedUp, {"doubtful (", "ZUGZWANG"}},
  };
  int32_t id = 500;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TNineRoot node(row.m_Cell, c.fen, c.plies, uint16_t(c.plies + 2));
      TSearchData& data = *node.m_Node.m_pSearchData;
      TSearchLogCapture log(node.m_Node, ++id);
      data.m_bLogMoves = uint8_t(row.m_Cell.m_bLog);
      data.m_nDoubtfulReason = int32_t(SH_ZUGZWANGTRIANGLES);
      TSharedMoveList shared;
      if (c.list == TList::UsedUp) {
        shared.m_nCount = 1;
        shared.m_aMoves[0] = MakeMove("a1b1");
        shared.TakeNextMoveIndex();
        data.m_nRootListMode = 3;
        data.m_pSharedMoveList = &shared;
      }
      if (row.m_Cell.m_bLog) data.MovesLogger();
      EXPECT_EQ(row(node.m_Node, c.whiteMoves), RESULT_NO_MATE) << name;
      const std::string text = log.Take();
      if (!row.m_Cell.m_bLog) {
        EXPECT_TRUE(text.empty()) << name << ": " << text;
        continue;
      }
      const size_t opening = text.find('\n');
      ASSERT_NE(opening, std::string::npos) << name;
      const std::string lines = text.substr(opening + 1);
      EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << name << ": " << lines;
      for (const char* part : c.parts) EXPECT_NE(lines.find(part), std::string::npos) << name << ": " << lines;
    }
  }
}

// Below a search root of ten plies the register takes no part, and a
// logging cell without the register probe writes the lines of its twin
// with it, move for move.
TEST(LevelNineForms, TheRegisterSwitchChangesNoLogLine) {
  struct TPosition {
    const char* fen;
    uint16_t plies, whiteMoves;
  };
  const TPosition positions[] = {{twin_nodes::MATE_IN_THREE, 5, 3}, {twin_nodes::QUIET_KEY, 5, 3}, {NO_MOVES, 5, 3}};
  int32_t id = 700;
  size_t pairs = 0;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    if (!row.m_Cell.m_bLog || row.m_Cell.m_bProbe) continue;
    const TForcedMateCellEntry* twin = FindForcedMateCell(*RegisterProbeTwinOf(row.m_Cell));
    ASSERT_NE(twin, nullptr) << ForcedMateCellName(row.m_Cell);
    ++pairs;
    for (const TPosition& p : positions) {
      std::string texts[2];
      for (const TForcedMateCellEntry* entry : {&row, twin}) {
        TNineRoot node(entry->m_Cell, p.fen, p.plies, uint16_t(p.plies + 2));
        TSearchLogCapture log(node.m_Node, ++id);
        node.m_Node.m_pSearchData->MovesLogger();
        (*entry)(node.m_Node, p.whiteMoves);
        texts[entry == twin] = log.Take();
      }
      EXPECT_EQ(texts[0], texts[1]) << ForcedMateCellName(row.m_Cell) << ": " << p.fen;
      EXPECT_NE(texts[0].find('\n'), texts[0].rfind('\n')) << ForcedMateCellName(row.m_Cell) << ": lines written";
    }
  }
  EXPECT_EQ(pairs, 18u);
}

}  // namespace

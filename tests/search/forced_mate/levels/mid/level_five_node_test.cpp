// The mid levels' node, row by row through every cell of level 5 and the
// level-6 cells without fully verified heuristics: the list types the
// stored position raises, the current-line report of the depth-9 form, the
// probe word that form weighs the position under, the node analysis from
// thirteen plies, and the fan-out within the multithreading levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/legal_moves.h"
#include "support/positions.h"

namespace {

// Every level-5 cell, and the level-6 cells of the modes NO and PARTIALLY.
const std::vector<TForcedMateCellEntry> MID_LEVELS = LevelFiveAndUnverifiedLevelSixCells();

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";

// Rxa2 wins the black pawn and the rook goes back: four plies down the
// position is the root's but for the pawn, so the node there matches, and
// two plies further the node's grandparent does. Enough of both sides stays
// on the board for the lists of types 5 to 8 to differ in length there.
constexpr const char* PAWN_ON_A2 = "7k/3pp3/4b1K1/8/2N5/1P1B4/p4PP1/R4QN1 w - - 0 1";

// The node of a case, in a problem of its own: the mates one list's threat
// tests prove go into the problem's temporary register, and a later list at
// the same node reads them.
class TListNode {
 public:
  explicit TListNode(const TStoredPositionCase& c) : m_Problem(PAWN_ON_A2, c.rootPlies, 1) {
    m_Problem.Problem().m_shLookForQuickerMateDepth = 0;
    m_pNode = &PlayToStoredPosition(m_Problem.Root(), c);
  }
  TChessboard& Node() { return *m_pNode; }

  // The length of the list of a type, in the builders' form of the mode.
  // Only the levels with the level-3 retry hand their builders the capture
  // cycle: these build as without one.
  uint8_t ListLength(int type, int mode) {
    TMove moves[CANDIDATE_LIST_SIZE];
    return mode == VERIFY_HEURISTICS_YES ? Node().BuildForcedMateCandidatesOfType<1>(uint8_t(type), moves, false)
                                         : Node().BuildForcedMateCandidatesOfType<0>(uint8_t(type), moves, false);
  }

 private:
  TCellProblem m_Problem;
  TChessboard* m_pNode;
};

// The list a node builds is the one its move count shows: a node that
// matches the stored position builds the list of its level raised by two,
// one whose grandparent matches the list raised by one, and from 13 plies
// left only. Nothing settles the node before its list: no probe with the
// quicker-mate depth 0, three white moves keep the node analysis away, and
// a stop for the thread ends the node at its loop head.
TEST(MidLevelLists, TheStoredPositionRaisesTheListByTwoOrOneFromThirteenPliesOn) {
  // The cases' list: the list's type above the level.
  const TStoredPositionCase cases[] = {
      {"the node matches", 17, false, -1, -1, 2},
      {"the node matches at twelve plies", 17, false, -1, 12, 0},
      {"the grandparent matches six plies down", 19, true, -1, -1, 1},
      {"five plies down the grandparent is not asked", 19, true, 18, -1, 0},
      {"the grandparent matches at twelve plies", 19, true, -1, 12, 0},
  };
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TStoredPositionCase& c : cases) {
    // The lengths of the level's own list and of the two raised ones, by
    // level and builder form (YES or the form of the other modes).
    std::map<std::pair<int, bool>, std::array<uint8_t, 3>> lengthsOf;
    for (const TForcedMateCellEntry& row : MID_LEVELS) {
      const TForcedMateCell& cell = row.m_Cell;
      if (cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || cell.m_bLog) continue;
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(cell);
      const auto key = std::make_pair(cell.m_nLevel, cell.m_nVerify == VERIFY_HEURISTICS_YES);
      if (!lengthsOf.contains(key)) {
        std::array<uint8_t, 3>& lengths = lengthsOf[key];
        for (int raised = 0; raised < 3; ++raised)
          lengths[raised] = TListNode(c).ListLength(cell.m_nLevel + raised, cell.m_nVerify);
        ASSERT_TRUE(lengths[0] != lengths[1] && lengths[1] != lengths[2] && lengths[0] != lengths[2])
            << name << ": the three lists must tell themselves apart";
      }
      TListNode searched(c);
      TChessboard& node = searched.Node();
      TSearchData& data = *node.m_pSearchData;
      std::fill(std::begin(data.m_aMoveCount), std::end(data.m_aMoveCount), UNTOUCHED);
      ASSERT_TRUE(node.m_pProblem->SetSolvingState(SOLVING_STOP, data.m_shWorkerId));
      EXPECT_EQ(row(node, 3), RESULT_NO_MATE) << name;
      EXPECT_EQ(int(data.m_aMoveCount[node.m_nMoves]), int(lengthsOf[key][c.list])) << name;
    }
  }
}

// Counts the current-line reports of one position while it lives.
class TReportsOf {
 public:
  explicit TReportsOf(const TChessboard& position) {
    s_pPosition = &position;
    s_nReports = 0;
    SetCurrentLineCallback(Count);
  }
  ~TReportsOf() { SetCurrentLineCallback(nullptr); }
  TReportsOf(const TReportsOf&) = delete;
  TReportsOf& operator=(const TReportsOf&) = delete;
  int Reports() const { return s_nReports; }

 private:
  static void Count(TChessboard* position, const char*, const TChessboard*) {
    if (position == s_pPosition) ++s_nReports;
  }
  static inline const TChessboard* s_pPosition = nullptr;
  static inline int s_nReports = 0;
};

// The depth-9 form reports the line it searches where the plies left are
// 11 modulo 32, at 11 itself or 11 plies or more below the root; the other
// forms never. The probe settles each node at once: White mates in one.
TEST(MidLevelNodes, TheDepthNineFormReportsItsLineElevenPliesModuloThirtyTwoDeepEnough) {
  struct TCase {
    uint16_t plies, rootPlies;
    bool bReported;
  };
  const TCase cases[] = {
      {43, 55, true},  {43, 54, true},  {43, 53, false}, {43, 51, false}, {11, 11, true},
      {11, 21, true},  {13, 55, false}, {75, 86, true},  {75, 85, false},
  };
  for (const TForcedMateCellEntry& row : MID_LEVELS) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + " at " + std::to_string(c.plies) + " of " +
                               std::to_string(c.rootPlies);
      TCellProblem problem(MATE_IN_ONE, c.rootPlies, 1);
      TChessboard& node = problem.Root();
      node.m_pSearchData->m_bLogMoves = 0;
      node.m_nRootMoves = c.rootPlies;  // a White-to-move problem would round an even count up
      node.m_nMoves = c.plies;          // lowered only: the child slots stay free
      const TReportsOf reports(node);
      EXPECT_EQ(row(node, 0x7ffe), RESULT_MATE) << name;
      const bool bReported = c.bReported && row.m_Cell.m_nDepth == FFM_DEPTH_BY_POSITION;
      EXPECT_EQ(reports.Reports(), bReported ? 1 : 0) << name;
    }
  }
}

// The black queen on e4 checks the king on d3, which alone can take it:
// then a mate in six and not in five, so the 13-ply probe finds it and the
// 11-ply probe does not.
constexpr const char* KING_TAKES_CHECKING_QUEEN = "8/8/3k4/8/4q3/3K4/8/Q7 w - - 0 1";

// The probe's word decides what the depth-9 form weighs before it probes: a
// checking queen that White wins is worth the 13-ply probe, unless the
// sweeping-rook rule lets only rooks take it. Mode NO probes with no word at
// all and settles the node; the other modes keep that rule in the probe's
// word, probe 11 plies and go on to their list, here an empty one handed
// in. The log and the cap change nothing here: their twins are the twin
// tests' matter.
TEST(MidLevelNodes, TheProbeWeighsTheCheckingQueenUnderTheProbesWord) {
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : MID_LEVELS) {
    const auto [level, verify, log, probe, cap, depth] = row.m_Cell;
    if (depth != FFM_DEPTH_BY_POSITION || log != 0 || cap != 0) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    TCellProblem problem(KING_TAKES_CHECKING_QUEEN, 15, 1);
    TChessboard& node = problem.Root();
    TSearchData& data = *node.m_pSearchData;
    node.m_nRootMoves = 17;
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_SWEEPINGWHITEROOK;
    node.m_HeurParams = node.ComputeHeurParams();
    data.m_chVerifyHeuristics = int8_t(verify);
    data.m_nRootListMode = 1;
    data.m_nRootCandidates = 0;
    data.m_aMoveCount[15] = UNTOUCHED;
    const bool bThirteenPlies = verify == VERIFY_HEURISTICS_NO;
    EXPECT_EQ(row(node, 0x7ffe), bThirteenPlies ? RESULT_MATE : RESULT_NO_MATE) << name;
    EXPECT_EQ(data.m_aMoveCount[15], bThirteenPlies ? UNTOUCHED : 0) << name;
    EXPECT_EQ(node.m_SpecialHeuristics, SH_FINDFORCEDMATE | SH_SWEEPINGWHITEROOK) << name;
  }
}

// Thirty-one white moves, none of them a check.
constexpr const char* QUIET_MOVES = "6rk/6pp/8/8/3R4/8/PPPPPPPP/RNBQKBNR w - - 0 1";

// The node analysis scores and cuts the list only where the node searches
// 13 plies or more, the smaller of its plies left and its forced-mate
// depth: a list of all 31 moves handed in loses its worst six under
// SH_SKIPWORSTWHITEMOVES there, and stays whole at 11 or 12 plies left or
// within six white moves. The quicker-mate form with depth 0 probes nothing
// first, and a stop for the thread ends the node at its loop head.
TEST(MidLevelNodes, TheAnalysisCutsTheListOnlyFromThirteenPliesSearched) {
  struct TCase {
    uint16_t plies, whiteMoves;
    uint8_t listed;
  };
  const TCase cases[] = {
      {13, 0x7ffe, 25}, {12, 0x7ffe, 31}, {11, 0x7ffe, 31}, {13, 7, 25}, {13, 6, 31},
  };
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : MID_LEVELS) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + " at " + std::to_string(c.plies) + " plies, " +
                               std::to_string(c.whiteMoves) + " moves";
      TCellProblem problem(QUIET_MOVES, 15, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& node = problem.Root();
      TSearchData& data = *node.m_pSearchData;
      node.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_SKIPWORSTWHITEMOVES;
      node.m_HeurParams = node.ComputeHeurParams();
      data.m_bLogMoves = 0;
      node.m_nMoves = c.plies;  // lowered only: the child slots stay free
      TMove moves[CANDIDATE_LIST_SIZE];
      data.m_nRootListMode = 1;
      data.m_pRootCandidates = moves;
      data.m_nRootCandidates = uint8_t(LegalMoves(node, true, moves));
      ASSERT_EQ(data.m_nRootCandidates, 31);
      data.m_aMoveCount[c.plies] = UNTOUCHED;
      ASSERT_TRUE(problem.Problem().SetSolvingState(SOLVING_STOP, data.m_shWorkerId));
      EXPECT_EQ(row(node, c.whiteMoves), RESULT_NO_MATE) << name;
      EXPECT_EQ(int(data.m_aMoveCount[c.plies]), int(c.listed)) << name;
    }
  }
}

// A lone knight never mates. The node stands one white move below its
// root with 13 plies left, in its slot of the ply stack, four pass threads
// at the root: it spreads its list over a level only within the problem's
// multithreading levels, one level less than asked unless the problem is a
// mate search from the shown position, and only with a list of its own.
TEST(MidLevelNodes, ANodeSpreadsItsListOnlyWithinTheLevelsAndNeverAHandedList) {
  constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
  struct TCase {
    const char* name;
    uint8_t levels, bAuxMateSearch, listMode;
    bool bSpread;
  };
  const TCase cases[] = {
      {"two levels", 2, 0, 0, true},
      {"one level", 1, 0, 0, false},
      {"one level of a mate search from the shown position", 1, 1, 0, true},
      {"no level of a mate search from the shown position", 0, 1, 0, false},
      {"a level's shared list", 2, 0, 3, false},
      {"a list handed in", 2, 0, 1, false},
  };
  for (const TForcedMateCellEntry& row : MID_LEVELS) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(KNIGHT_CHECKS, 15, 1);
      TChessboard& root = problem.Root();
      TSearchData& data = *root.m_pSearchData;
      root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
      root.m_HeurParams = root.ComputeHeurParams();
      data.m_bLogMoves = 0;
      data.m_nRootWorkers = 4;
      problem.Problem().m_nMultithreadingLevels = c.levels;
      problem.Problem().m_bAuxMateSearch = c.bAuxMateSearch;
      TChessboard& node = data.m_pPlyStack[14];
      node = root;
      node.m_nMoves = 13;
      node.m_pParent = &root;
      TSharedMoveList shared;
      shared.m_nCount = uint8_t(LegalMoves(node, true, shared.m_aMoves));
      data.m_nRootListMode = c.listMode;
      data.m_pSharedMoveList = &shared;
      data.m_pRootCandidates = shared.m_aMoves;
      data.m_nRootCandidates = shared.m_nCount;
      const TForgottenWorkerLines workers;
      EXPECT_EQ(row(node, 0x7ffe), RESULT_NO_MATE) << name;
      EXPECT_EQ(TForgottenWorkerLines::Count() > 0, c.bSpread) << name;
    }
  }
}

}  // namespace

// The level-2 node of the forced-mate search ("check+excps"), row by row
// through its 72 cells and the 48 level-3 cells without full verification,
// whose node takes the same steps: the entry's answers near the horizon and
// the node left as found, the temporary register read and written only by
// the cells with the register probe (its gate and pass marker in both
// directions), and the white move loop with its mates, stalemates, a
// redirect served at its head and the scheduler's hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// The dispatchers' count: no forced-mate depth (0xFFFD plies).
constexpr uint16_t UNBOUNDED = 0x7fff;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// A lone knight never mates; a1 holds the white king, b1 and c1 are empty.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
// The same with a1 empty: the pass markers' first square.
constexpr const char* KNIGHT_CHECKS_A1_FREE = "8/8/8/4k3/8/8/8/4N2K w - - 0 1";
constexpr TSquare A1 = 0, B1 = 1, C1 = 2;

// The root's word is the forced-mate heuristic alone; the logging cells
// write no log file (their log lines are the log tests' matter).
void PrepareSearch(TChessboard& root, TSpecialHeuristics word = SH_FINDFORCEDMATE) {
  root.m_SpecialHeuristics = word;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_bLogMoves = 0;
}

const std::vector<TForcedMateCellEntry> CELLS = LevelTwoAndUnverifiedLevelThreeCells();

// What every call leaves as it found it: the node, its strict king flag and
// its list mode.
struct TNodeAndLists {
  TNodeRecord m_Node;
  uint8_t m_bStrict, m_nListMode;
  explicit TNodeAndLists(const TChessboard& node)
      : m_Node(node),
        m_bStrict(node.m_pSearchData->m_bKeepKingStrict),
        m_nListMode(node.m_pSearchData->m_nRootListMode) {}
  bool operator==(const TNodeAndLists&) const = default;
};

// Near the horizon the count of white moves asked decides: 1 the mate in
// one alone, 2 three plies on a copy (the node keeps its five), 0 no mate at
// once, never "no limit". The dispatchers' 0x7fff leaves the plies to the
// node. Under the strict edge rule too, which the partial mode lifts for its
// probe, the node, its word, parameters and the strict flag come back as
// they were, and the hand-over byte stays clear.
TEST(LevelTwoNode, TheMovesAskedBoundTheSearchAndTheNodeComesBackAsFound) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_ONE, 5, 1, RESULT_MATE},
      {twin_nodes::MATE_IN_TWO, 5, 1, RESULT_NO_MATE},
      {twin_nodes::MATE_IN_TWO, 5, 2, RESULT_MATE},
      {twin_nodes::MATE_IN_THREE, 5, 2, RESULT_NO_MATE},
      {MATE_IN_ONE, 9, 0, RESULT_NO_MATE},
      {twin_nodes::MATE_IN_THREE, 5, UNBOUNDED, RESULT_MATE},
  };
  for (const TForcedMateCellEntry& row : CELLS) {
    for (const TCase& c : cases) {
      for (const bool bStrictEdge : {false, true}) {
        const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.fen + " asked " +
                                 std::to_string(c.whiteMoves) + (bStrictEdge ? ", strict edge" : "");
        TSearchProblem problem(c.fen, c.plies, 1);
        TChessboard& root = problem.Root();
        PrepareSearch(root, bStrictEdge ? SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE : SH_FINDFORCEDMATE);
        root.m_pSearchData->m_bKeepKingStrict = bStrictEdge;
        const TNodeAndLists before(root);
        const int8_t result = row(root, c.whiteMoves);
        // The strict edge rule may make a mate doubtful; it never makes one.
        if (!bStrictEdge || c.expected == RESULT_NO_MATE) {
          EXPECT_EQ(result, c.expected) << name;
        }
        EXPECT_TRUE(TNodeAndLists(root) == before) << name;
      }
    }
  }
}

// The register's verdicts for the node: a cell with the register probe
// answers from them before any probe or list (a no-mate of the own table at
// once; the heuristics' doubtful no-mate only in a pass with special
// heuristics and under the forced-mate heuristic), and stores the mate its
// probe proves; a cell without it searches the node in full (its probe is
// a mate search of its own, with its own use of the register). Below a
// search root of nine plies neither kind reads or stores. The mate in two is
// proved by every cell's probe; the knight checks never mate.
TEST(LevelTwoNode, OnlyTheProbeCellsReadAndStoreTheirOwnVerdicts) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  enum class TKnown { Nothing, Mate, NoMate, Doubtful };
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies;
    uint8_t pass;
    TSpecialHeuristics word;
    TKnown known;
    int8_t probed, searched;  // the answers with and without the register probe
    uint8_t storedByProbe;    // the register afterwards for the probe cells
    bool bBeforeList;         // the probe cells answer before they publish a list
  };
  constexpr TSpecialHeuristics FFM = SH_FINDFORCEDMATE;
  const TCase cases[] = {
      {"the probe's mate", twin_nodes::MATE_IN_TWO, 11, 1, FFM, TKnown::Nothing, 1, 1, REGISTER_MATE, true},
      {"a mate claimed", KNIGHT_CHECKS, 11, 1, FFM, TKnown::Mate, 1, 0, REGISTER_MATE, true},
      {"a no-mate claimed", twin_nodes::MATE_IN_TWO, 11, 1, FFM, TKnown::NoMate, 0, 1, REGISTER_NO_MATE, true},
      {"a doubtful no-mate", twin_nodes::MATE_IN_TWO, 11, 1, FFM, TKnown::Doubtful, 0, 1, REGISTER_DOUBTFUL_NO_MATE, true},
      {"a doubtful no-mate in the exact pass", twin_nodes::MATE_IN_TWO, 11, 2, FFM, TKnown::Doubtful, 1, 1,
       REGISTER_MATE, true},
      {"a doubtful no-mate without the forced-mate heuristic", twin_nodes::MATE_IN_TWO, 11, 1, SH_SKIPWORSTWHITEMOVES,
       TKnown::Doubtful, 1, 1, REGISTER_MATE, false},
      {"nine plies at the root: no look", KNIGHT_CHECKS, 9, 1, FFM, TKnown::Mate, 0, 0, REGISTER_MATE, false},
      {"nine plies at the root: no store", twin_nodes::MATE_IN_TWO, 9, 1, FFM, TKnown::Nothing, 1, 1,
       REGISTER_UNKNOWN, true},
  };
  constexpr uint8_t UNTOUCHED = 0xee;
  for (const TForcedMateCellEntry& row : CELLS) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TSearchProblem problem(c.fen, c.plies, 1);
      TChessboard& root = problem.Root();
      PrepareSearch(root, c.word);
      TAggregatedTemporaryChessboardRegister& reg = problem.Problem().m_tempRegister;
      if (c.known == TKnown::Mate || c.known == TKnown::NoMate) reg.Insert(c.plies, root, c.known == TKnown::Mate);
      if (c.known == TKnown::Doubtful) root.StoreDoubtfulNoMateInTempRegister(c.plies);
      root.m_nPass = c.pass;
      if (c.known == TKnown::Doubtful) {
        ASSERT_EQ(root.LookupInTempRegister(c.plies, c.plies), REGISTER_DOUBTFUL_NO_MATE) << name;
      }
      TSearchData& data = *root.m_pSearchData;
      data.m_aMoveCount[c.plies] = UNTOUCHED;
      const int8_t result = row(root, UNBOUNDED);
      EXPECT_EQ(result, row.m_Cell.m_bProbe ? c.probed : c.searched) << name;
      if (!row.m_Cell.m_bProbe) continue;
      EXPECT_EQ(root.LookupInTempRegister(c.plies, c.plies), c.storedByProbe) << name;
      if (c.bBeforeList) {
        EXPECT_EQ(data.m_aMoveCount[c.plies], UNTOUCHED) << name << ": a list was published";
      }
    }
  }
}

// Squares that do not tell the position keep the register out, in both
// directions: a black double step beside a white pawn (pinned or not: the
// gate asks no more), or the h1 rook that left and came back. The register
// claims a mate for the node's squares that the knight never gives: a cell
// that looks the node up answers 1. The pass marker keys the look: in pass
// mode 2 a black bishop on a1, on c1 when a1 is taken; in mode 1 on b1;
// none in mode 3, whose pass the replies still have. The marker's square is
// empty again afterwards.
TEST(LevelTwoNode, TheGateAndThePassMarkerKeyTheLook) {
  struct TCase {
    const char* name;
    const char* fen;
    std::initializer_list<const char*> line;
    uint8_t passBits;
    int marker;  // the marker's square in the claim; -1 none
    bool bLookedUp;
  };
  const TCase cases[] = {
      {"e7-e5 beside d5", "7k/1r2p3/8/3P4/8/8/8/4N2K w - - 0 1", {"h1g1", "e7e5"}, 0, -1, false},
      {"e7-e5 beside a pinned d5", "6bk/4p3/8/3P4/8/8/K7/4N3 w - - 0 1", {"e1c2", "e7e5"}, 0, -1, false},
      {"e7-e6 beside nothing", "6bk/4p3/8/3P4/8/8/K7/4N3 w - - 0 1", {"e1c2", "e7e6"}, 0, -1, true},
      {"the h1 rook back", "4k3/1r6/8/8/8/8/8/1N2K2R w K - 0 1", {"h1h2", "b7b6", "h2h1", "b6b7"}, 0, -1, false},
      {"the knight back", "4k3/1r6/8/8/8/8/8/1N2K2R w K - 0 1", {"b1c3", "b7b6", "c3b1", "b6b7"}, 0, -1, true},
      {"mode 2, a1 free", KNIGHT_CHECKS_A1_FREE, {}, 2, A1, true},
      {"mode 2, a1 taken", KNIGHT_CHECKS, {}, 2, C1, true},
      {"mode 1", KNIGHT_CHECKS_A1_FREE, {}, 1, B1, true},
      {"mode 1 with a marker on a1", KNIGHT_CHECKS_A1_FREE, {}, 1, A1, false},
      {"mode 3 with a marker on a1", KNIGHT_CHECKS_A1_FREE, {}, 3, A1, false},
      {"mode 3", KNIGHT_CHECKS_A1_FREE, {}, 3, -1, true},
  };
  for (const TForcedMateCellEntry& row : CELLS) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TSearchProblem problem(c.fen, 13, 1);
      PrepareSearch(problem.Root());
      TChessboard& node = c.line.size() == 0 ? problem.Root() : PlayLine(problem.Root(), c.line);
      if (c.marker >= 0) node.SetSquare(TSquare(c.marker), BLACK_BISHOP);
      problem.Problem().m_tempRegister.Insert(9, node, true);
      if (c.marker >= 0) node.SetSquare(TSquare(c.marker), EMPTY);
      node.m_OneColorPlayMode = c.passBits;
      const auto squares = node.m_Board;
      EXPECT_EQ(row(node, 5), row.m_Cell.m_bProbe && c.bLookedUp ? RESULT_MATE : RESULT_NO_MATE) << name;
      EXPECT_TRUE(std::equal(squares.begin(), squares.end(), node.m_Board.begin())) << name;
    }
  }
}

// The same gate holds the stores: the probe's mate after a black double
// step beside a white pawn, and after the h1 rook went and came back, is
// answered and never stored; after quiet moves it is.
TEST(LevelTwoNode, TheGateKeepsTheProbesMateOut) {
  struct TCase {
    const char* name;
    const char* fen;
    std::initializer_list<const char*> line;
    bool bStored;
  };
  const TCase cases[] = {
      // Rh1-a1 mates against the king on a8 with the white king on c7.
      {"e7-e5 beside d5", "k7/2K1p3/8/3P4/8/8/8/6NR w - - 0 1", {"g1f3", "e7e5"}, false},
      {"e7-e6", "k7/2K1p3/8/3P4/8/8/8/6NR w - - 0 1", {"g1f3", "e7e6"}, true},
      // Rh1-h8 mates against the king on a8 behind its pawns.
      {"the h1 rook back", "k7/pp6/8/8/8/8/8/1N2K2R w K - 0 1", {"h1h2", "a8b8", "h2h1", "b8a8"}, false},
      {"the knight back", "k7/pp6/8/8/8/8/8/1N2K2R w K - 0 1", {"b1c3", "a8b8", "c3b1", "b8a8"}, true},
  };
  for (const TForcedMateCellEntry& row : CELLS) {
    if (!row.m_Cell.m_bProbe) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TSearchProblem problem(c.fen, 15, 1);
      PrepareSearch(problem.Root());
      TChessboard& node = PlayLine(problem.Root(), c.line);
      EXPECT_EQ(row(node, UNBOUNDED), RESULT_MATE) << name;
      EXPECT_EQ(node.LookupInTempRegister(node.m_nMoves, node.m_nMoves), c.bStored ? REGISTER_MATE : REGISTER_UNKNOWN)
          << name;
    }
  }
}

// The move loop on a level's shared list (the quicker-mate form with depth
// 0 probes nothing before it): a move that mates is stored by the probe
// cells and answered at once, the list's later moves never taken; a quiet
// move that stalemates fails with no reply played; the scheduler's cancel
// ends the loop with 0, and its hold keeps the node until it is let go.
TEST(LevelTwoNode, TheLoopAnswersAMateAtOnceAndFailsAStalemate) {
  for (const TForcedMateCellEntry& row : CELLS) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    {
      TSearchProblem problem(MATE_IN_ONE, 11, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      PrepareSearch(problem.Root());
      TSharedListHandOver node(problem.Root(), {"h1h8", "h1h2"});
      EXPECT_EQ(row(problem.Root(), 5), RESULT_MATE) << name;
      EXPECT_EQ(node.m_Shared.TakeNextMoveIndex(), 1) << name << ": a later move was taken";
      EXPECT_EQ(problem.Root().LookupInTempRegister(9, 9), row.m_Cell.m_bProbe ? REGISTER_MATE : REGISTER_UNKNOWN)
          << name;
    }
    {
      TSearchProblem problem(twin_nodes::STALEMATE, 11, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      PrepareSearch(problem.Root());
      TSharedListHandOver node(problem.Root(), {"d4b6"});
      problem.Root().m_pSearchData->m_aMoveCount[10] = 0xee;
      EXPECT_EQ(row(problem.Root(), 3), RESULT_NO_MATE) << name;
      EXPECT_EQ(problem.Root().m_pSearchData->m_aMoveCount[10], 0) << name << ": Black has no reply";
    }
  }
}

// A redirect of every thread with ply bound 8, which the node (eleven
// plies left) serves before its first move: at the list's head no list
// operation moves anything, the saved state comes back, and the first move,
// the mate, is searched first.
TEST(LevelTwoNode, ARedirectServedBeforeTheFirstMoveLeavesTheListAsItWas) {
  for (const TForcedMateCellEntry& row : CELLS) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const uint8_t operation : {REDIRECT_SWAP_WITH_NEXT, REDIRECT_MOVE_TO_END}) {
      const std::string name = ForcedMateCellName(row.m_Cell) + " operation " + std::to_string(operation);
      TSearchProblem problem(MATE_IN_ONE, 11, 1);
      TProblem& owner = problem.Problem();
      owner.m_shLookForQuickerMateDepth = 0;
      PrepareSearch(problem.Root());
      owner.m_nRedirectSavedState = SOLVING_RUN;
      owner.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
      owner.m_shRedirectMoves = 8;
      owner.m_nRedirectParam = operation;
      {
        std::lock_guard lock(owner.m_spinSolvingState);
        owner.StoreSolvingStateLocked(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
      }
      TSharedListHandOver node(problem.Root(), {"h1h8", "h1h2"});
      EXPECT_EQ(row(problem.Root(), 5), RESULT_MATE) << name;
      EXPECT_EQ(node.m_Shared.TakeNextMoveIndex(), 1) << name << ": the mate was not searched first";
      EXPECT_EQ(owner.GetSolvingState(), (TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL})) << name;
    }
  }
}

// The scheduler's hold byte: 2 (cancelled) ends the loop with no mate; 1
// (suspended) holds the node until another thread sets it back to 0, and
// the node then finds its mate; a stop meant for another worker passes.
TEST(LevelTwoNode, TheSchedulersHoldKeepsTheLoopAndItsCancelEndsIt) {
  for (const TForcedMateCellEntry& row : CELLS) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE || row.m_Cell.m_bLog) continue;
    const std::string name = ForcedMateCellName(row.m_Cell);
    for (const uint8_t hold : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
      TSearchProblem problem(MATE_IN_ONE, 11, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      PrepareSearch(problem.Root());
      TSearchData& data = *problem.Root().m_pSearchData;
      ASSERT_TRUE(problem.Problem().SetSolvingState(SOLVING_STOP, int16_t(data.m_shWorkerId + 7)));
      TSharedListHandOver node(problem.Root(), {"h1h8"});
      data.m_nSchedulerState = hold;
      std::atomic<bool> bReleased = false;
      std::thread release([&] {
        if (hold != 1) return;
        SleepMs(20);
        bReleased = true;
        data.m_nSchedulerState = 0;
      });
      const int8_t result = row(problem.Root(), 5);
      release.join();
      EXPECT_EQ(result, hold == 2 ? RESULT_NO_MATE : RESULT_MATE) << name << " hold " << int(hold);
      if (hold == 1) {
        EXPECT_TRUE(bReleased) << name << ": the node went on while held";
      }
    }
  }
}

}  // namespace

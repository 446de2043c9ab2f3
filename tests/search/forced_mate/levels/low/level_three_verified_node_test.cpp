// The forced-mate node as the verified level-3 block and the level-4 block
// run it, row by row through their cells (24 and 72, the never-entered ones
// with the live ones): the entry's guards of the register, the stores of the
// node's own mates, the loop's solving-state tests and its repetition walk,
// and the refusals of the fan-out. Level 4's own matters (its log text) are
// in level_four_log_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "search/threads/level_split.h"
#include "search/threads/worker_ids.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
using twin_nodes::MATE_IN_THREE;
using twin_nodes::MATE_IN_TWO;
// A lone knight never mates; its moves make a list to walk or spread.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

// The rows: the verified level-3 cells, then every level-4 cell.
const std::vector<TForcedMateCellEntry> ROWS = VerifiedLevelThreeAndLevelFourCells();

// The root's word is the forced-mate heuristic alone, the search data's
// mode and level the cell's; the logging cells write no log file.
void PrepareSearch(TChessboard& root, const TForcedMateCell& cell) {
  TSearchData& data = *root.m_pSearchData;
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  data.m_bLogMoves = 0;
  data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  data.m_nFFMLevel = uint8_t(cell.m_nLevel);
}

// Too short for the register: a mate in one, or within three plies on a
// copy cut to three plies, whose parent and plies the node keeps.
TEST(LevelThreeVerifiedNode, TheShallowEndings) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_ONE, 9, 1, RESULT_MATE},
      {MATE_IN_TWO, 9, 1, RESULT_NO_MATE},  // only the mate in one
      {MATE_IN_TWO, 7, 2, RESULT_MATE},     // on the copy with three plies
      {MATE_IN_THREE, 7, 2, RESULT_NO_MATE},
      {MATE_IN_TWO, 3, UNBOUNDED, RESULT_MATE},
  };
  for (const TForcedMateCellEntry& row : ROWS) {
    for (const TCase& c : cases) {
      TCellProblem problem(c.fen, c.plies, 1);
      TChessboard& root = problem.Root();
      PrepareSearch(root, row.m_Cell);
      EXPECT_EQ(row(root, c.whiteMoves), c.expected) << ForcedMateCellName(row.m_Cell) << " " << c.fen;
      EXPECT_EQ(root.m_nMoves, c.plies) << ForcedMateCellName(row.m_Cell);
      EXPECT_EQ(root.m_pParent, nullptr) << ForcedMateCellName(row.m_Cell);
    }
  }
}

// The register records each node as mate within five plies, which none has:
// a cell that looks the node up answers 1. Only the cells with the probe
// look up, and only where the squares tell the position: no en-passant
// capture open (the pawn beside the double step, on its own rank, not
// across the board's edge) and no castling right that the line has lost or
// that the root never had.
TEST(LevelThreeVerifiedNode, TheRegisterIsReadOnlyWhereTheSquaresTellThePosition) {
  struct TCase {
    const char* name;
    const char* fen;
    std::initializer_list<const char*> line;
    bool bLookedUp;
  };
  const TCase cases[] = {
      {"a7-a5 beside the pawn on b5", "7k/p7/8/1P6/8/8/8/4N2K w - - 0 1", {"h1g1", "a7a5"}, false},
      {"h7-h5, the pawn on b5 far", "7k/7p/8/1P6/8/8/8/4N2K w - - 0 1", {"h1g1", "h7h5"}, true},
      {"a7-a5, a pawn on h4 across the edge", "7k/p7/8/8/7P/8/8/4N2K w - - 0 1", {"h1g1", "a7a5"}, true},
      {"h7-h5, a pawn on a6 across the edge", "k7/7p/P7/8/8/8/8/4N2K w - - 0 1", {"h1g1", "h7h5"}, true},
      // Both rooks at home in the root and on the line; the a1 rook's trip.
      {"the rooks at home", "8/1r6/8/3k4/8/8/8/R3K1NR w KQ - 0 1", {"g1f3", "b7b6", "f3g1", "b6b7"}, true},
      {"the a1 rook went to a2 and back", "8/1r6/8/3k4/8/8/8/R3K1NR w KQ - 0 1",
       {"a1a2", "b7b6", "a2a1", "b6b7"}, false},
      // The king came to e1 from e2, where the root had it.
      {"the king came to e1", "8/1r6/8/3k4/8/8/4K3/1N5R w - - 0 1", {"e2e1", "b7b6"}, false},
      {"the king stayed on e2", "8/1r6/8/3k4/8/8/4K3/1N5R w - - 0 1", {"b1a3", "b7b6"}, true},
  };
  for (const TForcedMateCellEntry& row : ROWS) {
    for (const TCase& c : cases) {
      TCellProblem problem(c.fen, 13, 1);
      PrepareSearch(problem.Root(), row.m_Cell);
      TChessboard& node = PlayLine(problem.Root(), c.line);
      problem.Problem().m_tempRegister.Insert(5, node, true);
      const bool bAnswered = row.m_Cell.m_bProbe && c.bLookedUp;
      EXPECT_EQ(row(node, 3), bAnswered ? RESULT_MATE : RESULT_NO_MATE)
          << ForcedMateCellName(row.m_Cell) << ": " << c.name;
    }
  }
}

// With the pass bits at 1 the marker bishop goes to the first empty square
// of b1, d1, f1, h1...: here h1, the others taken. It keys the lookup and is
// gone afterwards. Nine plies at the search root keep the register out.
TEST(LevelThreeVerifiedNode, TheLookupTakesThePassMarkerAndDeepRootsOnly) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  // White's king, rook and knights on a1 to f1; no mate within five plies.
  constexpr const char* FIRST_RANK = "8/8/8/3k4/8/8/8/KN1N1R2 w - - 0 1";
  constexpr TSquare H1 = 7;
  for (const TForcedMateCellEntry& row : ROWS) {
    for (const uint16_t rootPlies : {uint16_t(11), uint16_t(9)}) {
      TCellProblem problem(FIRST_RANK, 5, 1);
      TChessboard& root = problem.Root();
      PrepareSearch(root, row.m_Cell);
      root.m_nRootMoves = rootPlies;
      root.SetSquare(H1, BLACK_BISHOP);
      problem.Problem().m_tempRegister.Insert(5, root, true);
      root.SetSquare(H1, EMPTY);
      root.m_OneColorPlayMode = 1;
      std::array<TFigureCode, 64> squares;
      std::copy(root.m_Board.begin(), root.m_Board.end(), squares.begin());
      const bool bAnswered = row.m_Cell.m_bProbe && rootPlies > 9;
      EXPECT_EQ(row(root, 3), bAnswered ? RESULT_MATE : RESULT_NO_MATE)
          << ForcedMateCellName(row.m_Cell) << " root " << rootPlies;
      EXPECT_TRUE(std::equal(squares.begin(), squares.end(), root.m_Board.begin())) << ForcedMateCellName(row.m_Cell);
    }
  }
}

// The node's own mates go to the register only from the cells with the
// probe: a mate of the loop within the plies of the moves asked plus twice
// the probe's extra moves when they were used. The loop takes its one move,
// Rh8 mate, from a level's shared list; the quicker-mate form with depth 0
// runs no probe before it. A probe's mate is stored by the probe's own
// search, within the plies it took, in every cell: the node's store within
// the probe's bound (nine plies here) adds nothing to it.
TEST(LevelThreeVerifiedNode, TheNodesOwnMatesAreStoredByTheProbeCellsOnly) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t whiteMoves;
    int16_t extraMoves;
    bool bLoop;  // the loop's mate, through the quicker-mate form alone
    uint16_t storedWithin;
  };
  const TCase cases[] = {
      {"the probe's mate", MATE_IN_TWO, UNBOUNDED, 2, false, 3},
      {"the loop's mate", MATE_IN_ONE, 5, 0, true, 9},
      {"the loop's mate, one extra move", MATE_IN_ONE, 5, 1, true, 11},
  };
  for (const TForcedMateCellEntry& row : ROWS) {
    const TForcedMateCell& cell = row.m_Cell;
    for (const TCase& c : cases) {
      if (c.bLoop && cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
      const std::string name = ForcedMateCellName(cell) + ": " + c.name;
      TCellProblem problem(c.fen, 11, 1);
      TChessboard& root = problem.Root();
      PrepareSearch(root, cell);
      TSearchData& data = *root.m_pSearchData;
      data.m_bProbeExtraMovesUsed = c.extraMoves != 0;
      data.m_shProbeExtraMoves = c.extraMoves;
      std::optional<TSharedListHandOver> shared;
      if (c.bLoop) {
        problem.Problem().m_shLookForQuickerMateDepth = 0;
        shared.emplace(root, std::initializer_list<const char*>{"h1h8"});
      }
      EXPECT_EQ(row(root, c.whiteMoves), RESULT_MATE) << name;
      const bool bStored = !c.bLoop || cell.m_bProbe;
      const uint16_t within = c.storedWithin, shorter = uint16_t(c.storedWithin - 2);
      EXPECT_EQ(root.LookupInTempRegister(within, within), bStored ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
      EXPECT_NE(root.LookupInTempRegister(shorter, shorter), REGISTER_MATE) << name;
      if (!bStored) {
        EXPECT_EQ(problem.Problem().m_tempRegister.GetCount(), 0u) << name << ": the register as it was";
      }
    }
  }
}

// The loop's own endings, through a shared list of one move: a checkmate
// answers before any reply is listed (the reply count of the child's ply is
// untouched); a stalemating move, whose king steps the move maker refuses
// all, fails; a stop or a pause left for another worker holds nothing up,
// while a stop for every thread ends the node with no mate.
TEST(LevelThreeVerifiedNode, TheLoopsEndingsAndTheSolvingState) {
  constexpr uint8_t UNTOUCHED = 0xee;
  constexpr int16_t ANOTHER_WORKER = 57;
  struct TCase {
    const char* name;
    const char* fen;
    const char* move;
    uint8_t state;
    int16_t owner;
    int8_t expected;
    bool bRepliesListed;
  };
  const TCase cases[] = {
      {"a checkmate", MATE_IN_ONE, "h1h8", SOLVING_RUN, SOLVING_OWNER_ALL, RESULT_MATE, false},
      {"a stalemate", "k7/2K5/8/8/3B4/8/8/8 w - - 0 1", "d4b6", SOLVING_RUN, SOLVING_OWNER_ALL, RESULT_NO_MATE, true},
      {"a stop for another worker", MATE_IN_THREE, "d6d7", SOLVING_STOP, ANOTHER_WORKER, RESULT_MATE, true},
      {"a pause for another worker", MATE_IN_THREE, "d6d7", SOLVING_PAUSE, ANOTHER_WORKER, RESULT_MATE, true},
      {"a stop for every thread", MATE_IN_THREE, "d6d7", SOLVING_STOP, SOLVING_OWNER_ALL, RESULT_NO_MATE, false},
  };
  constexpr uint16_t PLIES = 5;
  for (const TForcedMateCellEntry& row : ROWS) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      TCellProblem problem(c.fen, PLIES, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& root = problem.Root();
      PrepareSearch(root, row.m_Cell);
      TSharedListHandOver shared(root, {c.move});
      root.m_pSearchData->m_aMoveCount[PLIES - 1] = UNTOUCHED;
      ASSERT_TRUE(problem.Problem().SetSolvingState(c.state, c.owner));
      EXPECT_EQ(row(root, 3), c.expected) << ForcedMateCellName(row.m_Cell) << ": " << c.name;
      EXPECT_EQ(root.m_pSearchData->m_aMoveCount[PLIES - 1] != UNTOUCHED, c.bRepliesListed)
          << ForcedMateCellName(row.m_Cell) << ": " << c.name;
    }
  }
}

// The list a caller hands over in place of the node's own: states 1 and 2
// name a prepared list, which the node walks as it stands (an empty one
// leaves Rh8 mate unplayed and the doubtful reason alone, log or not);
// state 3 names a level's shared list, and without one the node throws. The
// quicker-mate form with depth 0 runs no probe before the list.
TEST(LevelThreeVerifiedNode, TheListAHandOverNames) {
  struct TCase {
    uint8_t listMode;
    int8_t expected;
  };
  const TCase cases[] = {{0, RESULT_MATE}, {1, RESULT_NO_MATE}, {2, RESULT_NO_MATE}};
  for (const TForcedMateCellEntry& row : ROWS) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      TCellProblem problem(MATE_IN_ONE, 5, 1);
      problem.Problem().m_shLookForQuickerMateDepth = 0;
      TChessboard& root = problem.Root();
      PrepareSearch(root, cell);
      TSearchData& data = *root.m_pSearchData;
      TMove none{};
      data.m_nRootListMode = c.listMode;
      data.m_pRootCandidates = &none;
      data.m_nRootCandidates = 0;
      data.m_nDoubtfulReason = 0;
      EXPECT_EQ(row(root, 3), c.expected) << ForcedMateCellName(cell) << " state " << int(c.listMode);
      EXPECT_EQ(data.m_nDoubtfulReason, 0) << ForcedMateCellName(cell) << " state " << int(c.listMode);
      EXPECT_EQ(data.m_nRootListMode, 0) << ForcedMateCellName(cell);
    }
    TCellProblem problem(MATE_IN_ONE, 5, 1);
    problem.Problem().m_shLookForQuickerMateDepth = 0;
    PrepareSearch(problem.Root(), cell);
    problem.Root().m_pSearchData->m_nRootListMode = 3;
    problem.Root().m_pSearchData->m_pSharedMoveList = nullptr;
    EXPECT_THROW(row(problem.Root(), 3), std::logic_error) << ForcedMateCellName(cell);
  }
}

// Black's replies after a white move: while Black may pass (pass bits 1 to
// 3), the pass, the king's square twice, comes after every move of Black's
// figures; in check only the evasions.
TEST(LevelThreeVerifiedNode, ThePassComesAfterEveryOtherReply) {
  struct TCase {
    const char* whiteMove;
    uint8_t passBits;
    bool bPass;
  };
  const TCase cases[] = {{"a1b1", 0, false}, {"a1b1", 1, true}, {"a1b1", 3, true}, {"h1h8", 1, false}};
  for (const TCase& c : cases) {
    TSearchProblem problem("4k3/p7/8/8/8/8/8/K6R w - - 0 1", 5, 1);
    TChessboard& child = PlayLine(problem.Root(), {c.whiteMove});
    child.m_OneColorPlayMode = c.passBits;
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const int count = GenerateBlackReplyList(child, replies);
    ASSERT_GT(count, 0) << c.whiteMove;
    const TSquare king = TSquare(child.m_BlackKing.Square());
    const auto isPass = [king](const TMove& move) { return move.m_From == king && move.m_To == king; };
    EXPECT_EQ(std::count_if(replies, replies + count, isPass), c.bPass ? 1 : 0) << c.whiteMove << " " << int(c.passBits);
    EXPECT_EQ(isPass(replies[count - 1]), c.bPass) << c.whiteMove << " " << int(c.passBits);
  }
}

// A redirect of every thread with its ply bound one above the node's plies
// leaves the node's move undecided, one three above answers no mate, and
// both leave the redirect pending and store nothing; below the node's plies
// the node serves it, puts the saved state back and proves Rh8 mate, which
// the cells with the probe store. The node takes its one move from a
// level's shared list; the quicker-mate form with depth 0 runs no probe.
TEST(LevelThreeVerifiedNode, ARedirectAboveTheNodeDecidesNothing) {
  constexpr uint16_t PLIES = 9;
  struct TCase {
    int16_t redirectPlies;
    int8_t expected;
    bool bServed;
  };
  const TCase cases[] = {{PLIES + 1, RESULT_NO_VERDICT, false}, {PLIES + 3, RESULT_NO_MATE, false},
                         {PLIES - 2, RESULT_MATE, true}};
  for (const TForcedMateCellEntry& row : ROWS) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(cell) + " bound " + std::to_string(c.redirectPlies);
      TCellProblem problem(MATE_IN_ONE, PLIES, 1);
      TProblem& owner = problem.Problem();
      owner.m_shLookForQuickerMateDepth = 0;
      TChessboard& root = problem.Root();
      PrepareSearch(root, cell);
      root.m_nRootMoves = PLIES + 2;
      TSharedListHandOver shared(root, {"h1h8"});
      owner.m_nRedirectSavedState = SOLVING_RUN;
      owner.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
      owner.m_shRedirectMoves = c.redirectPlies;
      {
        std::lock_guard lock(owner.m_spinSolvingState);
        owner.StoreSolvingStateLocked(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
      }
      EXPECT_EQ(row(root, UNBOUNDED), c.expected) << name;
      const TSolvingState expected = c.bServed ? TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL}
                                               : TSolvingState{SOLVING_REDIRECT, SOLVING_OWNER_ALL};
      EXPECT_EQ(owner.GetSolvingState(), expected) << name;
      const bool bStored = c.bServed && cell.m_bProbe;
      EXPECT_EQ(root.LookupInTempRegister(PLIES, PLIES), bStored ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
    }
  }
}

// The repetition walk the loop runs after each white move and reply, with
// the stipulation's plies as its limit: Ng4-e5 brings back the squares of
// four plies up. The h8 rook's trip to h7 and back took Black's right to
// castle on that side, so the positions differ; without the right from the
// start they are the same. White's rights are not compared: the h1 rook's
// trip leaves a repetition.
TEST(LevelThreeVerifiedNode, OnlyBlacksCastlingRightsBreakARepetition) {
  struct TCase {
    const char* name;
    const char* fen;
    std::initializer_list<const char*> line;
    bool bRepeated;
  };
  const TCase cases[] = {
      {"the h8 rook's trip", "4k2r/8/8/8/6N1/8/8/K7 w k - 0 1", {"g4e5", "h8h7", "e5g4", "h7h8", "g4e5"}, false},
      {"the trip without the right", "4k2r/8/8/8/6N1/8/8/K7 w - - 0 1", {"g4e5", "h8h7", "e5g4", "h7h8", "g4e5"},
       true},
      {"the h1 rook's trip", "4k3/1r6/8/8/8/8/8/4K2R w K - 0 1", {"h1h2", "b7b6", "h2h1", "b6b7", "h1h2"}, true},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 13, 1);
    const TChessboard& child = PlayLine(problem.Root(), c.line);
    EXPECT_EQ(child.FindRepeatedAncestor(problem.Problem().SearchPlies()) != nullptr, c.bRepeated) << c.name;
  }
}

// A node with the plies left below a search root of rootPlies, in its slot
// of the thread's ply stack below a root two plies up, in a pass with the
// forced-mate heuristic, four pass threads and two multithreading levels:
// its list is spread over a level unless one of the refusals holds.
struct TFanOutNode {
  TFanOutNode(const char* fen, const TForcedMateCell& cell, uint16_t plies, uint16_t rootPlies)
      : m_Problem(fen, uint16_t(plies + 2), 1), m_Node(Data().m_pPlyStack[plies + 1]) {
    TChessboard& root = m_Problem.Root();
    PrepareSearch(root, cell);
    m_Problem.Problem().m_nMultithreadingLevels = 2;
    Data().m_nRootWorkers = 4;
    // Two white moves below the root the thread is a worker of the root's
    // level: the first of them follows the four pass threads' ids.
    if (rootPlies - plies == 4) Data().m_shWorkerId = 4;
    m_Node = root;
    m_Node.m_nMoves = plies;
    m_Node.m_nRootMoves = rootPlies;
    m_Node.m_pParent = &root;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }
  uint8_t Stored() { return m_Node.LookupInTempRegister(m_Node.m_nMoves, m_Node.m_nMoves); }

  TSearchProblem m_Problem;
  TChessboard& m_Node;
};

// What stops a node from spreading its list: the forced-mate depth, too few
// plies left (where the levels split only long problems, eleven need a deep
// position), the root itself, a node more
// white moves below the root than the levels reach (unless an auxiliary mate
// search lets the last level spread too), a level worker's first node (it
// walks the shared list it was handed, all of it), the zugzwang heuristic,
// any bounded sub-search of the thread in progress, and a list of one move.
TEST(LevelThreeVerifiedNode, TheRefusalsOfTheFanOut) {
  enum class TSetUp { None, DeepPosition, AuxMateSearch, SharedList, Zugzwang, QuickDeepening, Probe, Screening,
                      NodeAnalysis, QueenPinTest };
  // Kh6 and g6: Black's king boxed in, White's one candidate g7+ at both
  // levels in every mode; with the king on f6 a second one.
  constexpr const char* ONE_CANDIDATE = "7k/8/6PK/8/8/8/8/8 w - - 0 1";
  constexpr const char* TWO_CANDIDATES = "7k/8/5KP1/8/8/8/8/8 w - - 0 1";
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, rootPlies, whiteMoves;
    TSetUp setUp;
    bool bSpread;
  };
  const TCase cases[] = {
      {"one white move below the root", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::None, true},
      {"a forced-mate depth", KNIGHT_CHECKS, 13, 15, 0x3fff, TSetUp::None, false},
      {"eleven plies", KNIGHT_CHECKS, 11, 13, UNBOUNDED, TSetUp::None, false},
      {"eleven plies in a deep position", KNIGHT_CHECKS, 11, 13, UNBOUNDED, TSetUp::DeepPosition, true},
      {"nine plies in a deep position", KNIGHT_CHECKS, 9, 11, UNBOUNDED, TSetUp::DeepPosition, false},
      {"the root", KNIGHT_CHECKS, 13, 13, UNBOUNDED, TSetUp::None, false},
      {"two white moves below the root", KNIGHT_CHECKS, 13, 17, UNBOUNDED, TSetUp::None, false},
      {"two white moves below, an auxiliary search", KNIGHT_CHECKS, 13, 17, UNBOUNDED, TSetUp::AuxMateSearch, true},
      {"a worker's first node", KNIGHT_CHECKS, 13, 15, 0x7fff, TSetUp::SharedList, false},
      {"the zugzwang heuristic", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::Zugzwang, false},
      {"inside a quick-mate deepening", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::QuickDeepening, false},
      {"inside a probe", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::Probe, false},
      {"inside a screening", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::Screening, false},
      {"inside a node analysis", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::NodeAnalysis, false},
      {"inside a queen-pin test", KNIGHT_CHECKS, 13, 15, UNBOUNDED, TSetUp::QueenPinTest, false},
      {"one candidate", ONE_CANDIDATE, 13, 15, UNBOUNDED, TSetUp::None, false},
      {"two candidates", TWO_CANDIDATES, 13, 15, UNBOUNDED, TSetUp::None, true},
  };
  const uint64_t threadsPerLevel = g_nThreadsPerLevel;
  const TScopedSetting split(g_nLevelSplitMinPlies, LONG_PROBLEMS_SPLIT_MIN_PLIES);
  for (const TForcedMateCellEntry& row : ROWS) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_bCap || cell.m_nDepth != FFM_DEPTH_BY_POSITION) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(cell) + ": " + c.name;
      TFanOutNode fixture(c.fen, cell, c.plies, c.rootPlies);
      TChessboard& node = fixture.m_Node;
      TSearchData& data = fixture.Data();
      node.m_wFlags &= ~F_DEEP_POSITION;
      std::optional<TSharedListHandOver> shared;
      switch (c.setUp) {
        case TSetUp::None: break;
        case TSetUp::DeepPosition: node.m_wFlags |= F_DEEP_POSITION; break;
        case TSetUp::AuxMateSearch:
          // An auxiliary search sizes its levels by the threads-per-level setting.
          fixture.m_Problem.Problem().m_bAuxMateSearch = 1;
          g_nThreadsPerLevel = 4;
          break;
        case TSetUp::SharedList: shared.emplace(node, std::initializer_list<const char*>{}); break;
        case TSetUp::Zugzwang:
          node.m_SpecialHeuristics |= SH_ZUGZWANGTRIANGLES;
          node.m_HeurParams = node.ComputeHeurParams();
          break;
        case TSetUp::QuickDeepening: data.m_nQuickDeepeningNesting = 1; break;
        case TSetUp::Probe: data.m_nProbeNesting = 1; break;
        case TSetUp::Screening: data.m_nScreenNesting = 1; break;
        case TSetUp::NodeAnalysis: data.m_nNodeAnalysisNesting = 1; break;
        case TSetUp::QueenPinTest: data.m_shQueenPinTestDepth = 5; break;
      }
      const TForgottenWorkerLines watch;
      EXPECT_EQ(row(node, c.whiteMoves), RESULT_NO_MATE) << name;
      g_nThreadsPerLevel = threadsPerLevel;
      EXPECT_EQ(TForgottenWorkerLines::Count() > 0, c.bSpread) << name;
      if (shared) {
        EXPECT_EQ(shared->m_Shared.TakeNextMoveIndex(), shared->m_Shared.m_nCount) << name;
      }
    }
  }
}

// A level's mate is the node's, stored with the plies left whatever the
// probe's extra moves (the loop's own mate would go in with four plies
// more), by the cells without the probe as well. The workers find the mate
// in two; the quicker-mate form with depth 0 runs no probe, which would set
// the extra moves of its own.
TEST(LevelThreeVerifiedNode, ALevelsMateIsStoredWithThePliesLeft) {
  for (const TForcedMateCellEntry& row : ROWS) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_bCap || cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    TFanOutNode fixture(MATE_IN_TWO, cell, 13, 15);
    fixture.m_Problem.Problem().m_shLookForQuickerMateDepth = 0;
    fixture.Data().m_bProbeExtraMovesUsed = 1;
    fixture.Data().m_shProbeExtraMoves = 2;
    EXPECT_EQ(row(fixture.m_Node, UNBOUNDED), RESULT_MATE) << ForcedMateCellName(cell);
    ASSERT_EQ(fixture.Data().m_bProbeExtraMovesUsed, 1) << ForcedMateCellName(cell);
    EXPECT_EQ(fixture.Stored(), REGISTER_MATE) << ForcedMateCellName(cell);
  }
}

}  // namespace

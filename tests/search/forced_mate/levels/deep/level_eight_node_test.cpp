// The level-8 node through every cell of the level: its shallow endings,
// the temporary register at its entry and after its probe, and the run
// control at the head of its move loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
constexpr const char* MATE_IN_TWO = twin_nodes::MATE_IN_TWO;
// Mate in three by Kd7's discovered check: beyond the node's three-ply
// probe, proved in its move loop.
constexpr const char* MATE_IN_THREE = twin_nodes::MATE_IN_THREE;

// The node's word is the forced-mate heuristic alone, in the cell's mode;
// the logging cells write no file.
void PrepareNode(TChessboard& node, const TForcedMateCell& cell) {
  node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  node.m_HeurParams = node.ComputeHeurParams();
  node.m_pSearchData->m_chVerifyHeuristics = int8_t(cell.m_nVerify);
  node.m_pSearchData->m_bLogMoves = 0;
}

// Within three plies, or asked for one or two moves, the node answers by
// the mate in one and the three-ply test alone: the three-ply test on the
// node itself with three plies left, on a copy cut to three plies in its
// child slot when it has more; with one move asked, or one ply left, the
// mate in one alone. A preset list handed down is cleared all the same.
TEST(LevelEightNode, TheShallowEndings) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
    bool bCopy;  // the three-ply test ran on a copy in the child slot
  };
  const TCase cases[] = {
      {"one move asked: the mate in one", MATE_IN_ONE, 9, 1, 1, false},
      {"one move asked: no mate in two", MATE_IN_TWO, 9, 1, 0, false},
      {"two moves asked at seven plies: the copy", MATE_IN_TWO, 7, 2, 1, true},
      {"two moves asked: no mate in three", MATE_IN_THREE, 7, 2, 0, true},
      {"three plies left: the node itself", MATE_IN_TWO, 3, 5, 1, false},
      {"one ply left, nine moves asked", MATE_IN_ONE, 1, 9, 1, false},
      {"one ply left: not the mate in two", MATE_IN_TWO, 1, 9, 0, false},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(c.fen, c.plies, 1);
      TChessboard& node = problem.Root();
      PrepareNode(node, row.m_Cell);
      TSearchData& data = *node.m_pSearchData;
      TChessboard& childSlot = data.m_pPlyStack[c.plies];
      TMove none{};
      data.m_nRootListMode = 2;
      data.m_pRootCandidates = &none;
      data.m_nRootCandidates = 0;
      const TNodeRecord before(node);
      EXPECT_EQ(row(node, c.whiteMoves), c.expected) << name;
      EXPECT_TRUE(TNodeRecord(node) == before) << name;
      EXPECT_EQ(data.m_nRootListMode, 0) << name;
      if (!c.bCopy) continue;
      EXPECT_EQ(childSlot.m_nMoves, 3) << name;
      EXPECT_EQ(childSlot.m_pParent, node.m_pParent) << name;
    }
  }
}

// The lookup at the entry, asked for the five plies of three moves: the
// register records each node's squares as mate (none has one), under the
// pass marker where the case names its square. A cell that looks the node
// up answers 1; squares that do not tell the position (an en-passant capture
// open, a castling right the line has lost) keep the lookup out. The
// marker goes on the first free square of its series and is gone after.
TEST(LevelEightNode, TheRegisterAtTheEntry) {
  struct TCase {
    const char* name;
    const char* fen;
    std::initializer_list<const char*> line;
    uint8_t passBits;
    int marker;  // the square the record carries a black bishop on; -1 none
    bool bLookedUp;
  };
  constexpr const char* ROOK_ON_H1 = "4k3/1r6/8/8/8/8/8/1N2K2R w K - 0 1";
  // a1 and b1 taken, c1 free: the marker of pass bits 1 goes to d1.
  constexpr const char* B1_TAKEN = "7k/1r6/8/8/8/8/8/KN2N3 w - - 0 1";
  // a1 and c1 taken, e1 free: the marker of pass bits 2 goes to e1.
  constexpr const char* C1_TAKEN = "7k/1r6/8/8/8/8/8/K1N2N2 w - - 0 1";
  constexpr TSquare D1 = 3, E1 = 4;
  const TCase cases[] = {
      {"e7-e5 beside the pawn on d5", "7k/1r2p3/8/3P4/8/8/8/4N2K w - - 0 1", {"h1g1", "e7e5"}, 0, -1, false},
      {"e7-e5 with the pawn on a5", "7k/1r2p3/8/P7/8/8/8/4N2K w - - 0 1", {"h1g1", "e7e5"}, 0, -1, true},
      {"the h1 rook went to h2 and back", ROOK_ON_H1, {"h1h2", "b7b6", "h2h1", "b6b7"}, 0, -1, false},
      {"the knight went out and back", ROOK_ON_H1, {"b1c3", "b7b6", "c3b1", "b6b7"}, 0, -1, true},
      {"pass bits 1, b1 taken: the marker on d1", B1_TAKEN, {}, 1, D1, true},
      {"pass bits 2, a1 and c1 taken: the marker on e1", C1_TAKEN, {}, 2, E1, true},
      {"pass bits 1 under the marker of pass bits 2", C1_TAKEN, {}, 1, E1, false},
      {"pass bits 3: no marker", B1_TAKEN, {}, 3, D1, false},
  };
  constexpr uint16_t MOVES = 3, PLIES = 2 * MOVES - 1;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(c.fen, 13, 1);
      PrepareNode(problem.Root(), row.m_Cell);
      TChessboard& node = c.line.size() == 0 ? problem.Root() : PlayLine(problem.Root(), c.line);
      if (c.marker >= 0) node.SetSquare(TSquare(c.marker), BLACK_BISHOP);
      problem.Problem().m_tempRegister.Insert(PLIES, node, true);
      if (c.marker >= 0) node.SetSquare(TSquare(c.marker), EMPTY);
      node.m_OneColorPlayMode = c.passBits;
      const TNodeRecord before(node);
      const bool bAnswered = row.m_Cell.m_bProbe && c.bLookedUp;
      EXPECT_EQ(row(node, MOVES), bAnswered ? RESULT_MATE : RESULT_NO_MATE) << name;
      EXPECT_TRUE(TNodeRecord(node) == before) << name << ": the marker is gone";
    }
  }
}

// The heuristics' own no-mate answers the lookup only while the node runs
// under the forced-mate heuristic in a pass with special heuristics; in the
// exact pass, or under another word, the node searches on and finds the
// mate in two.
TEST(LevelEightNode, TheHeuristicsNoMateAnswersOnlyUnderTheForcedMateHeuristic) {
  struct TCase {
    const char* name;
    uint8_t pass;
    TSpecialHeuristics word;
    bool bAnswered;
  };
  const TCase cases[] = {
      {"pass 1 under the forced-mate heuristic", 1, SH_FINDFORCEDMATE, true},
      {"the exact pass", 2, SH_FINDFORCEDMATE, false},
      {"pass 1 without the forced-mate heuristic", 1, 0, false},
  };
  constexpr uint16_t MOVES = 3, PLIES = 2 * MOVES - 1;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(MATE_IN_TWO, 11, c.pass);
      TChessboard& node = problem.Root();
      PrepareNode(node, row.m_Cell);
      node.m_SpecialHeuristics = c.word;
      node.m_HeurParams = node.ComputeHeurParams();
      node.StoreDoubtfulNoMateInTempRegister(PLIES);
      const bool bAnswered = row.m_Cell.m_bProbe && c.bAnswered;
      EXPECT_EQ(row(node, MOVES), bAnswered ? RESULT_NO_MATE : RESULT_MATE) << name;
    }
  }
}

// The probe before the list runs under the solving state as every search
// does: a stop for every thread, or for this thread's worker, ends it with
// nothing proved and nothing recorded, and the node answers no mate; a stop
// for another worker changes nothing, and the mate in two is proved and
// recorded.
TEST(LevelEightNode, AStopForTheThreadEndsTheProbeUnproved) {
  enum class TStop { None, ForAll, ForThisWorker, ForAnother };
  struct TCase {
    const char* name;
    TStop stop;
    int8_t expected;
  };
  const TCase cases[] = {
      {"running", TStop::None, RESULT_MATE},
      {"a stop for every thread", TStop::ForAll, RESULT_NO_MATE},
      {"a stop for this worker", TStop::ForThisWorker, RESULT_NO_MATE},
      {"a stop for another worker", TStop::ForAnother, RESULT_MATE},
  };
  constexpr uint16_t PLIES = 11;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(MATE_IN_TWO, PLIES, 1);
      TChessboard& node = problem.Root();
      PrepareNode(node, row.m_Cell);
      TSearchData& data = *node.m_pSearchData;
      const int16_t worker = data.m_shWorkerId;
      if (c.stop != TStop::None) {
        const int16_t owner = c.stop == TStop::ForAll          ? SOLVING_OWNER_ALL
                              : c.stop == TStop::ForThisWorker ? worker
                                                               : int16_t(worker + 7);
        ASSERT_TRUE(problem.Problem().SetSolvingState(SOLVING_STOP, owner)) << name;
      }
      // Nothing in the node's list: only the probe can answer.
      TMove none{};
      data.m_nRootListMode = 1;
      data.m_pRootCandidates = &none;
      data.m_nRootCandidates = 0;
      const auto before = RegisterRecords(problem.Problem(), PLIES);
      EXPECT_EQ(row(node, UNBOUNDED), c.expected) << name;
      EXPECT_EQ(RegisterRecords(problem.Problem(), PLIES) == before, c.expected == RESULT_NO_MATE) << name;
    }
  }
}

// Before each white move the node obeys the solving state and the
// scheduler's hold byte: a stop for every thread, or a hold of 2, ends it
// with no mate; a stop for another worker does not; a hold of 1 keeps it
// waiting until the hold is lifted, and it then proves the mate in three of
// its move loop. A redirect for every thread at a ply above the node's
// answers for it and stays pending: one ply above, the move it came from is
// left undecided; two plies above, no mate.
TEST(LevelEightNode, TheRunControlAtTheHeadOfTheMoveLoop) {
  struct TCase {
    const char* name;
    bool bStop;
    int16_t ownerOffset;  // from the thread's worker id; SOLVING_OWNER_ALL as it is
    uint8_t hold;
    uint16_t redirectPly;  // 0: no redirect
    int8_t expected;
  };
  constexpr int16_t ALL = SOLVING_OWNER_ALL;
  constexpr uint16_t PLIES = 5;
  const TCase cases[] = {
      {"running", false, 0, 0, 0, RESULT_MATE},
      {"a stop for every thread", true, ALL, 0, 0, RESULT_NO_MATE},
      {"a stop for another worker", true, 7, 0, 0, RESULT_MATE},
      {"a hold of 2", false, 0, 2, 0, RESULT_NO_MATE},
      {"a hold of 1, lifted", false, 0, 1, 0, RESULT_MATE},
      {"a redirect one ply above", false, 0, 0, PLIES + 1, RESULT_NO_VERDICT},
      {"a redirect two plies above", false, 0, 0, PLIES + 2, RESULT_NO_MATE},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    for (const TCase& c : cases) {
      // The waiting row through the silent cells only: each wait takes time.
      if (c.hold == 1 && row.m_Cell.m_bLog) continue;
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(MATE_IN_THREE, PLIES, 1);
      TProblem& owner = problem.Problem();
      TChessboard& node = problem.Root();
      PrepareNode(node, row.m_Cell);
      TSearchData& data = *node.m_pSearchData;
      if (c.bStop) {
        const int16_t stopOwner = c.ownerOffset == ALL ? ALL : int16_t(data.m_shWorkerId + c.ownerOffset);
        ASSERT_TRUE(owner.SetSolvingState(SOLVING_STOP, stopOwner)) << name;
      }
      if (c.redirectPly != 0) {
        owner.m_nRedirectSavedState = SOLVING_RUN;
        owner.m_shRedirectSavedOwner = ALL;
        owner.m_shRedirectMoves = c.redirectPly;
        std::lock_guard lock(owner.m_spinSolvingState);
        owner.StoreSolvingStateLocked(SOLVING_REDIRECT, ALL);
      }
      data.m_nSchedulerState = c.hold;
      std::thread lifter;
      if (c.hold == 1) {
        lifter = std::thread([&data] {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
          data.m_nSchedulerState = 0;
        });
      }
      EXPECT_EQ(row(node, 3), c.expected) << name;
      if (lifter.joinable()) lifter.join();
      if (c.redirectPly != 0) {
        EXPECT_EQ(owner.GetSolvingState(), (TSolvingState{SOLVING_REDIRECT, ALL})) << name;
      }
    }
  }
}

}  // namespace

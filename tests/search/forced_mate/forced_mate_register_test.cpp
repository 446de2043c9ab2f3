// The forced-mate search and the temporary register, row by row through the
// level-0 cells: the cells with the register probe look their position up
// and store the mates they prove; the cells without it do neither, and both
// kinds store a fan-out's verdict under the same gate and pass marker.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
// A lone knight never mates; its checks Nd3 and Nf3 make a list to walk.
// a1 holds the white king, b1 and c1 are empty: the pass markers' squares.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// Mate in six and not in five: the nine-ply probe of a node with thirteen
// plies left misses it, the workers of its level find it.
constexpr const char* MATE_IN_SIX = "8/8/3k4/8/8/3K4/8/Q7 w - - 0 1";
constexpr TSquare B1 = 1, C1 = 2;

// The root's word is the forced-mate heuristic alone; the logging cells
// write no log file (their log lines are the log tests' matter).
void PrepareSearch(TChessboard& root) {
  root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_bLogMoves = 0;
}

// The register's answer for the position's squares with a black bishop on
// square, as a marker puts it there, and without the pass right.
uint8_t LookupWithBishopOn(TChessboard& position, TSquare square, uint16_t plies) {
  const uint8_t passBits = position.m_OneColorPlayMode;
  position.m_OneColorPlayMode = 0;
  position.SetSquare(square, BLACK_BISHOP);
  const uint8_t known = position.LookupInTempRegister(plies, plies);
  position.SetSquare(square, EMPTY);
  position.m_OneColorPlayMode = passBits;
  return known;
}

// A position the register records as mate that has none: a cell that asks
// the register answers 1, a cell that searches it answers 0.
TEST(ForcedMateRegister, OnlyTheProbeCellsAskTheRegister) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    TSearchProblem known(KNIGHT_CHECKS, 11, 1);
    PrepareSearch(known.Root());
    known.Root().StoreInTempRegister(11, true);
    EXPECT_EQ(row(known.Root(), UNBOUNDED), row.m_Cell.m_bProbe ? RESULT_MATE : RESULT_NO_MATE)
        << ForcedMateCellName(row.m_Cell);
  }
}

// The pass marker keys the lookup: a bishop on b1 for pass bits 1, on c1
// (a1 being taken) for pass bits 2, none for 3; the square is empty again
// after the call.
TEST(ForcedMateRegister, TheLookupSeesThePassMarker) {
  struct TCase {
    uint8_t passBits;
    TSquare marked;
    bool bFound;
  };
  const TCase cases[] = {{1, B1, true}, {2, C1, true}, {3, C1, false}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    for (const TCase& c : cases) {
      TSearchProblem problem(KNIGHT_CHECKS, 11, 1);
      TChessboard& root = problem.Root();
      PrepareSearch(root);
      root.SetSquare(c.marked, BLACK_BISHOP);
      problem.Problem().m_tempRegister.Insert(11, root, true);
      root.SetSquare(c.marked, EMPTY);
      root.m_OneColorPlayMode = c.passBits;
      const bool bAnswered = row.m_Cell.m_bProbe && c.bFound;
      EXPECT_EQ(row(root, UNBOUNDED), bAnswered ? RESULT_MATE : RESULT_NO_MATE)
          << ForcedMateCellName(row.m_Cell) << " pass bits " << int(c.passBits);
      EXPECT_EQ(root.m_Board[B1], EMPTY) << ForcedMateCellName(row.m_Cell);
      EXPECT_EQ(root.m_Board[C1], EMPTY) << ForcedMateCellName(row.m_Cell);
    }
  }
}

// Squares that do not tell the position keep the register out: an
// en-passant capture open, a castling right the line has lost. The register
// records each node's squares as mate within the nine plies of five moves
// (none has one), beyond the seven-ply probe: a cell that looks the node up
// answers 1.
TEST(ForcedMateRegister, RightsTheSquaresDoNotShowKeepTheLookupOut) {
  struct TCase {
    const char* fen;
    std::initializer_list<const char*> line;
    bool bLookedUp;
  };
  const TCase cases[] = {
      // e7-e5 beside the pawn on d5: dxe6 is open.
      {"7k/1r2p3/8/3P4/8/8/8/4N2K w - - 0 1", {"h1g1", "e7e5"}, false},
      // The same step discovers the bishop's check: the capture cannot answer it.
      {"3b3k/4p3/8/3P2K1/8/8/8/4N3 w - - 0 1", {"e1c2", "e7e5"}, true},
      // The h1 rook went to h2 and back: the squares show a right it lost.
      {"4k3/1r6/8/8/8/8/8/1N2K2R w K - 0 1", {"h1h2", "b7b6", "h2h1", "b6b7"}, false},
      {"4k3/1r6/8/8/8/8/8/1N2K2R w K - 0 1", {"b1c3", "b7b6", "c3b1", "b6b7"}, true},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    for (const TCase& c : cases) {
      TSearchProblem problem(c.fen, 13, 1);
      PrepareSearch(problem.Root());
      TChessboard& node = PlayLine(problem.Root(), c.line);
      problem.Problem().m_tempRegister.Insert(9, node, true);
      const bool bAnswered = row.m_Cell.m_bProbe && c.bLookedUp;
      EXPECT_EQ(row(node, 5), bAnswered ? RESULT_MATE : RESULT_NO_MATE)
          << ForcedMateCellName(row.m_Cell) << " " << c.fen << " " << *c.line.begin();
    }
  }
}

// The mate of the node's own loop goes to the register with the plies of
// the moves asked (nine of eleven left), with twice the probe's extra moves
// when they were used; a full register takes it neither while another
// thread frees room (but for StoreInFullRegister, the earlier rule) nor when
// the clean-up leaves it full. The cells without
// the register probe store nothing. The node takes its one move, Rh8 mate,
// from a level's shared list; the quicker-mate form with depth 0 runs no
// probe before it.
TEST(ForcedMateRegister, TheLoopsMateIsStoredWithTheMovesAsked) {
  enum class TRoom { Free, FullWhileCleaning, StaysFull };
  struct TCase {
    int16_t extraMoves;
    TRoom room;
    uint16_t storedWithin;  // 0: not stored
    bool bStoreInFull = false;
  };
  const TCase cases[] = {
      {0, TRoom::Free, 9},
      {2, TRoom::Free, 13},
      {0, TRoom::FullWhileCleaning, 0},
      {0, TRoom::FullWhileCleaning, 9, true},
      {0, TRoom::StaysFull, 0},
      {0, TRoom::StaysFull, 0, true},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + " extra " + std::to_string(c.extraMoves) +
                               " store in full " + std::to_string(c.bStoreInFull);
      const TScopedSetting storeInFull(g_bStoreInFullRegister, c.bStoreInFull);
      TSearchProblem problem(MATE_IN_ONE, 11, 1);
      TProblem& owner = problem.Problem();
      TChessboard& root = problem.Root();
      PrepareSearch(root);
      owner.m_shLookForQuickerMateDepth = 0;
      TSearchData& data = *root.m_pSearchData;
      data.m_bProbeExtraMovesUsed = c.extraMoves != 0;
      data.m_shProbeExtraMoves = c.extraMoves;
      TSharedMoveList shared;
      shared.m_nCount = 1;
      shared.m_aMoves[0] = MakeMove("h1h8");
      data.m_nRootListMode = 3;
      data.m_pSharedMoveList = &shared;
      TAggregatedTemporaryChessboardRegister& reg = owner.m_tempRegister;
      if (c.room != TRoom::Free) {
        // One record of another position fills it.
        TSearchProblem other(KNIGHT_CHECKS, 11, 1);
        reg.Insert(11, other.Root(), true);
        reg.m_nMaxElements = reg.GetCount();
        if (c.room == TRoom::StaysFull) reg.m_nLastCleanupTick = SystemClock().NowMs();  // no clean-up so soon
      }
      if (c.room == TRoom::FullWhileCleaning) g_bRegisterCleanupRunning = 1;
      const int8_t result = row(root, 5);
      g_bRegisterCleanupRunning = 0;
      EXPECT_EQ(result, RESULT_MATE) << name;
      if (!row.m_Cell.m_bProbe || c.storedWithin == 0) {
        EXPECT_EQ(root.LookupInTempRegister(15, 15), REGISTER_UNKNOWN) << name;
        continue;
      }
      EXPECT_EQ(root.LookupInTempRegister(c.storedWithin, c.storedWithin), REGISTER_MATE) << name;
      const uint16_t shorter = uint16_t(c.storedWithin - 2);
      EXPECT_NE(root.LookupInTempRegister(shorter, shorter), REGISTER_MATE) << name;
    }
  }
}

// A node one white move below its root with thirteen plies left, in its
// slot of the thread's ply stack, in a pass with the forced-mate heuristic,
// four pass threads and two multithreading levels: its list is spread over
// a level. The plies at the root are the node's own field, set by the row.
struct TFanOutNode {
  TFanOutNode(const char* fen, uint16_t rootPlies) : m_Problem(fen, 15, 1), m_Node(Data().m_pPlyStack[14]) {
    TChessboard& root = m_Problem.Root();
    PrepareSearch(root);
    m_Problem.Problem().m_nMultithreadingLevels = 2;
    Data().m_nRootWorkers = 4;
    m_Node = root;
    m_Node.m_nMoves = 13;
    m_Node.m_pParent = &root;
    m_Node.m_nRootMoves = rootPlies;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }

  TSearchProblem m_Problem;
  TChessboard& m_Node;
};

// Both kinds of cell store a fan-out's verdict: a mate in the own table
// with the plies left, a no-mate in the heuristics' sub-register; never in
// a search of nine plies at the root nor when the scheduler has cancelled
// the thread (hold byte 2). The pass marker keys the store, and a full
// register takes nothing while another thread frees room. Through the
// depth-9 cells without log and cap: the deep form's eleven-ply probe and
// the quicker-mate form's whole-depth probe prove the mate in six before
// any fan-out, and without its probes the quicker-mate form's workers do
// not find it.
TEST(ForcedMateRegister, FanOutVerdictsAreStoredByBothKindsOfCell) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct TCase {
    const char* fen;
    uint16_t rootPlies;
    uint8_t hold, passBits;
    bool bFull;
    int8_t result;
    uint8_t stored;  // the node's entry, under the marker for pass bits 1
    bool bEveryMode;  // else the mode without verified heuristics only
  };
  const TCase cases[] = {
      {MATE_IN_SIX, 10, 0, 0, false, RESULT_MATE, REGISTER_MATE, true},
      {MATE_IN_SIX, 9, 0, 0, false, RESULT_MATE, REGISTER_UNKNOWN, false},
      {MATE_IN_SIX, 10, 0, 0, true, RESULT_MATE, REGISTER_UNKNOWN, false},
      {KNIGHT_CHECKS, 10, 0, 0, false, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE, true},
      {KNIGHT_CHECKS, 9, 0, 0, false, RESULT_NO_MATE, REGISTER_UNKNOWN, false},
      {KNIGHT_CHECKS, 10, 2, 0, false, RESULT_NO_MATE, REGISTER_UNKNOWN, false},
      {KNIGHT_CHECKS, 10, 0, 1, false, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE, false},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_bCap || cell.m_nDepth != FFM_DEPTH_BY_POSITION) continue;
    for (const TCase& c : cases) {
      if (!c.bEveryMode && cell.m_nVerify != VERIFY_HEURISTICS_NO) continue;
      const std::string name = ForcedMateCellName(cell) + " " + c.fen + " root " + std::to_string(c.rootPlies) + " hold " +
                               std::to_string(c.hold) + " pass " + std::to_string(c.passBits);
      TFanOutNode fixture(c.fen, c.rootPlies);
      TChessboard& node = fixture.m_Node;
      node.m_OneColorPlayMode = c.passBits;
      fixture.Data().m_nSchedulerState = c.hold;
      TAggregatedTemporaryChessboardRegister& reg = fixture.m_Problem.Problem().m_tempRegister;
      if (c.bFull) {
        TSearchProblem other(KNIGHT_CHECKS, 11, 1);
        reg.Insert(11, other.Root(), true);
        reg.m_nMaxElements = reg.GetCount();
        g_bRegisterCleanupRunning = 1;
      }
      const int8_t result = row(node, UNBOUNDED);
      g_bRegisterCleanupRunning = 0;
      fixture.Data().m_nSchedulerState = 0;
      EXPECT_EQ(result, c.result) << name;
      EXPECT_EQ(node.m_Board[B1], EMPTY) << name;
      EXPECT_EQ(node.m_Board[C1], EMPTY) << name;
      if (c.passBits == 1) {
        EXPECT_EQ(LookupWithBishopOn(node, B1, 13), c.stored) << name;
        node.m_OneColorPlayMode = 0;
        EXPECT_EQ(node.LookupInTempRegister(13, 13), REGISTER_UNKNOWN) << name << ": the bare squares' key";
      } else {
        EXPECT_EQ(node.LookupInTempRegister(13, 13), c.stored) << name;
      }
    }
  }
}

// A redirect of every thread with ply bound 8: a node with seven plies left
// leaves its move undecided, one with five answers no mate, and both leave
// the redirect pending; a node with nine serves it, puts the saved state
// back and searches on.
TEST(ForcedMateRegister, ARedirectAnswersForTheNodesBelowItsBound) {
  struct TCase {
    uint16_t plies;
    int8_t result;
    bool bServed;
  };
  const TCase cases[] = {{7, RESULT_NO_VERDICT, false}, {5, RESULT_NO_MATE, false}, {9, RESULT_NO_MATE, true}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    for (const TCase& c : cases) {
      TSearchProblem problem(KNIGHT_CHECKS, c.plies, 1);
      TProblem& owner = problem.Problem();
      PrepareSearch(problem.Root());
      owner.m_nRedirectSavedState = SOLVING_RUN;
      owner.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
      owner.m_shRedirectMoves = 8;
      {
        std::lock_guard lock(owner.m_spinSolvingState);
        owner.StoreSolvingStateLocked(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
      }
      EXPECT_EQ(row(problem.Root(), UNBOUNDED), c.result) << ForcedMateCellName(row.m_Cell) << " " << c.plies;
      const TSolvingState expected = c.bServed ? TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL}
                                               : TSolvingState{SOLVING_REDIRECT, SOLVING_OWNER_ALL};
      EXPECT_EQ(owner.GetSolvingState(), expected) << ForcedMateCellName(row.m_Cell) << " " << c.plies;
    }
  }
}

// A redirect set during a reply's search for a worker of the level spawned
// from the node, below the node's plies: the node gives the saved state back
// after the reply, unless a stop came between its look without the flag and
// its write, which then stands. The current-line report of the depth-9 form
// at eleven plies left sets the redirect and holds the spin flag; a second
// thread sets the stop (owned by nobody searching here) and lets it go. The
// verified screening refutes both knight checks before any reply is
// searched: the rows are those of the other two modes.
class TRedirectDuringReply {
 public:
  TRedirectDuringReply(TProblem& problem, int16_t worker, bool bStop) {
    s_pProblem = &problem;
    s_nWorker = worker;
    s_bStop = bStop;
    s_bSet = false;
    SetCurrentLineCallback(Report);
  }
  ~TRedirectDuringReply() {
    SetCurrentLineCallback(nullptr);
    if (s_Stopper.joinable()) s_Stopper.join();
  }
  TRedirectDuringReply(const TRedirectDuringReply&) = delete;
  TRedirectDuringReply& operator=(const TRedirectDuringReply&) = delete;

  static constexpr int16_t STOP_OWNER = 777;

 private:
  static void Report(TChessboard* position, const char*, const TChessboard*) {
    if (position == nullptr || position->m_nMoves != 11 || s_bSet.exchange(true)) return;
    TProblem& problem = *s_pProblem;
    problem.m_nRedirectSavedState = SOLVING_RUN;
    problem.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
    problem.m_shRedirectMoves = 11;
    problem.m_spinSolvingState.Lock();
    problem.StoreSolvingStateLocked(SOLVING_REDIRECT, s_nWorker);
    if (!s_bStop) {
      problem.m_spinSolvingState.Unlock();
      return;
    }
    // The search goes on and waits for the flag after its look without it.
    s_Stopper = std::thread([&problem] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      problem.StoreSolvingStateLocked(SOLVING_STOP, STOP_OWNER);
      problem.m_spinSolvingState.Unlock();
    });
  }
  static inline TProblem* s_pProblem = nullptr;
  static inline int16_t s_nWorker = 0;
  static inline bool s_bStop = false;
  static inline std::atomic<bool> s_bSet{false};
  static inline std::thread s_Stopper;
};

TEST(ForcedMateRegister, AStopBetweenTheLookAndTheWriteBackStands) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    const TForcedMateCell& cell = row.m_Cell;
    if (cell.m_bLog || cell.m_bCap || cell.m_nDepth != FFM_DEPTH_BY_POSITION) continue;
    if (cell.m_nVerify == VERIFY_HEURISTICS_YES) continue;
    for (const bool bStop : {false, true}) {
      TSearchProblem problem(KNIGHT_CHECKS, 13, 1);
      TChessboard& root = problem.Root();
      PrepareSearch(root);
      problem.Problem().m_nMultithreadingLevels = 2;
      const int16_t worker = int16_t(root.GetNextLevelFirstWorkerId(-1));
      ASSERT_TRUE(root.IsWorkerOfNextLevel(worker));
      ASSERT_NE(worker, root.m_pSearchData->m_shWorkerId);
      {
        TRedirectDuringReply redirect(problem.Problem(), worker, bStop);
        EXPECT_EQ(row(root, UNBOUNDED), RESULT_NO_MATE) << ForcedMateCellName(cell) << " " << bStop;
      }
      const TSolvingState expected = bStop ? TSolvingState{SOLVING_STOP, TRedirectDuringReply::STOP_OWNER}
                                           : TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL};
      EXPECT_EQ(problem.Problem().GetSolvingState(), expected) << ForcedMateCellName(cell) << " " << bStop;
    }
  }
}

}  // namespace

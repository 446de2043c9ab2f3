// The level-9 node ("#5") through the 72 cells of its level, the twelve a
// solve enters and the sixty it does not: the entry and its shallow
// endings, the probe's heuristics put back, the register's reads and the
// one store gate, the level-2 side search after White took the black
// queen, and the white move loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate_support.h"
#include "search/search_log_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// A queen and a bishop alone: mate in two.
constexpr const char* QUEEN_BISHOP_MATE = twin_nodes::MATE_IN_TWO;
// A queen and a bishop besides pawns, no mate in two.
constexpr const char* QUEEN_BISHOP_FAR = "7k/8/8/8/8/8/PP6/KQB5 w - - 0 1";
// Mate in three: a probe of three plies misses it, the move loop proves it.
constexpr const char* MATE_IN_THREE = twin_nodes::MATE_IN_THREE;
// White has no legal move: whatever the node is asked, it finds nothing
// at once. a1 is taken, b1 and c1 are empty.
constexpr const char* NO_MOVES = "8/8/8/8/8/p7/P1k5/K7 w - - 0 1";
// A lone knight never mates; cheap to search at any depth.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

// A level-9 node: the root of a problem with plies left, standing for a node
// below a search root of rootPlies, under the forced-mate heuristic in the
// cell's mode, with the heuristics fallback on and the thread at level 9.
class TNineNode {
 public:
  TNineNode(const TForcedMateCell& cell, const char* fen, uint16_t plies, uint16_t rootPlies, uint8_t pass = 1)
      : m_Problem(fen, plies, pass) {
    TChessboard& node = Node();
    TSearchData& data = Data();
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    data.m_chVerifyHeuristics = int8_t(cell.m_nVerify);
    data.m_bHeuristicsFallback = 1;
    data.m_nFFMLevel = 9;
    data.m_bLogMoves = 0;
    node.m_HeurParams = node.ComputeHeurParams();
    node.m_nRootMoves = rootPlies;
  }
  TChessboard& Node() { return m_Problem.Root(); }
  TSearchData& Data() { return *Node().m_pSearchData; }
  TProblem& Problem() { return m_Problem.Problem(); }
  // The node takes this empty list instead of its own: nothing after the
  // probe and the side search can prove a mate.
  void HandEmptyList() {
    Data().m_pRootCandidates = &m_NoMove;
    Data().m_nRootCandidates = 0;
    Data().m_nRootListMode = 1;
  }
  uint8_t Stored(TChessboard& position, uint16_t plies) { return position.LookupInTempRegister(plies, plies); }

 private:
  TCellProblem m_Problem;
  TMove m_NoMove{};
};

bool IsCellAnswer(int8_t result) {
  return result == RESULT_MATE || result == RESULT_NO_MATE || result == RESULT_NO_VERDICT;
}

// What the node must leave as it found it: the node and its strict king flag.
struct TNodeAndStrictKing {
  TNodeRecord m_Node;
  uint8_t m_bStrict;
  explicit TNodeAndStrictKing(const TChessboard& node)
      : m_Node(node), m_bStrict(node.m_pSearchData->m_bKeepKingStrict) {}
  bool operator==(const TNodeAndStrictKing&) const = default;
};

// Within three plies, or three plies asked, the shallow endings answer:
// one white move asked is the mate in one alone, two asked the three-ply
// test on a copy cut to three plies (the node keeps its seven), and no move
// asked no mate. A list handed down is taken at entry and never reaches a
// node below.
TEST(LevelNineEntry, ShallowEndingsAnswerEveryCell) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_ONE, 9, 1, 1},           {QUEEN_BISHOP_MATE, 9, 1, 0}, {QUEEN_BISHOP_MATE, 7, 2, 1},
      {QUEEN_BISHOP_MATE, 3, UNBOUNDED, 1}, {QUEEN_BISHOP_MATE, 1, UNBOUNDED, 0}, {MATE_IN_THREE, 5, 2, 0},
      {MATE_IN_ONE, 9, 0, 0},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.fen + " at " + std::to_string(c.plies) +
                               ", moves " + std::to_string(c.whiteMoves);
      TNineNode node(row.m_Cell, c.fen, c.plies, uint16_t(c.plies + 2));
      TSharedMoveList shared;
      node.Data().m_nRootListMode = 3;
      node.Data().m_pSharedMoveList = &shared;
      const TNodeAndStrictKing before(node.Node());
      EXPECT_EQ(row(node.Node(), c.whiteMoves), c.expected) << name;
      EXPECT_EQ(node.Data().m_nRootListMode, 0) << name;
      EXPECT_TRUE(TNodeAndStrictKing(node.Node()) == before) << name;
    }
  }
}

// The probe runs under the mode's heuristics (mode -1: the strict edge flag
// cleared, the edge rule traded for the surround assertion against a queen
// and a bishop) and the node gets its word, parameters and strict flag back
// on the path of the probe's mate as on the path that goes on to the list.
TEST(LevelNineEntry, TheProbeGivesTheNodeBackAsItFoundIt) {
  struct TCase {
    const char* fen;
    uint16_t whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {QUEEN_BISHOP_MATE, UNBOUNDED, RESULT_MATE},  // the probe proves it
      {QUEEN_BISHOP_FAR, 3, RESULT_NO_MATE},        // three plies probed, then the empty list
  };
  constexpr uint16_t PLIES = 5;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.fen;
      TNineNode node(row.m_Cell, c.fen, PLIES, 11);
      TChessboard& position = node.Node();
      position.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
      node.Data().m_bKeepKingStrict = 1;
      position.m_HeurParams = position.ComputeHeurParams();
      node.HandEmptyList();
      const TNodeAndStrictKing before(position);
      EXPECT_EQ(row(position, c.whiteMoves), c.expected) << name;
      EXPECT_TRUE(TNodeAndStrictKing(position) == before) << name;
    }
  }
}

// The register answers at entry only below a search root of more than nine
// plies and only in the cells with the register probe, for the plies the
// node searches (those of the moves asked where fewer): a claimed mate
// within five plies answers for five asked, one within seven does not; a no-mate
// claimed for the plies ends the node though a mate in one stands; the
// heuristics' no-mate does so while SH_FINDFORCEDMATE holds outside the
// exact pass. The cells without the probe search instead. The probe the
// node runs after the entry reads the register by its own rules: the
// claims lie beyond its reach (three moves asked: three plies probed).
TEST(LevelNineRegister, TheEntryReadsWhatTheRegisterClaims) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  enum class TClaim { Mate, NoMate, HeuristicsNoMate };
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, rootPlies, whiteMoves;
    TClaim claim;
    uint16_t claimedPlies;
    uint8_t pass;
    bool bForcedMateWord;
    int8_t searched, answered;  // without and with the register probe
  };
  const TCase cases[] = {
      {"a mate claimed for five, five asked", NO_MOVES, 9, 13, 3, TClaim::Mate, 5, 1, true, 0, 1},
      {"a mate claimed for seven, five asked", NO_MOVES, 9, 13, 3, TClaim::Mate, 7, 1, true, 0, 0},
      {"below a root of nine plies", NO_MOVES, 9, 9, 3, TClaim::Mate, 5, 1, true, 0, 0},
      {"a no-mate claimed", MATE_IN_ONE, 9, 13, 3, TClaim::NoMate, 5, 1, true, 1, 0},
      {"the heuristics' no-mate", MATE_IN_ONE, 9, 13, 3, TClaim::HeuristicsNoMate, 5, 1, true, 1, 0},
      {"the heuristics' no-mate in the exact pass", MATE_IN_ONE, 9, 13, 3, TClaim::HeuristicsNoMate, 5, 2, true, 1,
       1},
      {"the heuristics' no-mate without SH_FINDFORCEDMATE", MATE_IN_ONE, 9, 13, 3, TClaim::HeuristicsNoMate, 5, 1,
       false, 1, 1},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TNineNode node(row.m_Cell, c.fen, c.plies, c.rootPlies, c.pass);
      TChessboard& position = node.Node();
      if (!c.bForcedMateWord) {
        position.m_SpecialHeuristics = 0;
        position.m_HeurParams = position.ComputeHeurParams();
      }
      TAggregatedTemporaryChessboardRegister& reg = node.Problem().m_tempRegister;
      if (c.claim == TClaim::HeuristicsNoMate)
        reg.InsertNoMateIntoSubregister(c.claimedPlies, position.m_Board, position.m_SpecialHeuristics,
                                        position.m_HeurParams);
      else
        reg.Insert(c.claimedPlies, position, c.claim == TClaim::Mate);
      EXPECT_EQ(row(position, c.whiteMoves), row.m_Cell.m_bProbe ? c.answered : c.searched) << name;
    }
  }
}

// The pass states 0, 1 and 2 key three records of the same squares: a mate
// claimed under one answers for that state only (eleven plies, beyond the
// nine-ply probe). State 2 puts its bishop on
// the first empty square of a1, c1, e1: with a1 and c1 taken, e1. The
// squares are as before after every call.
TEST(LevelNineRegister, EachPassStateHasARecordOfItsOwn) {
  struct TPosition {
    const char* fen;
    std::array<const char*, 3> marked;  // the marker's square by pass state, none for 0
  };
  const TPosition positions[] = {
      {NO_MOVES, {nullptr, "b1", "c1"}},
      {"8/8/8/8/8/p7/P1k5/K1B5 w - - 0 1", {nullptr, "b1", "e1"}},  // a bishop on c1
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TPosition& p : positions) {
      for (uint8_t claimed = 0; claimed < 3; ++claimed) {
        for (uint8_t asked = 0; asked < 3; ++asked) {
          const std::string name = ForcedMateCellName(row.m_Cell) + ": " + p.fen + " claimed in state " +
                                   std::to_string(claimed) + ", asked in " + std::to_string(asked);
          TNineNode node(row.m_Cell, p.fen, 11, 13);
          TChessboard& position = node.Node();
          position.m_OneColorPlayMode = 0;
          if (p.marked[claimed]) position.SetSquare(TSquare(SquareOf(p.marked[claimed])), BLACK_BISHOP);
          node.Problem().m_tempRegister.Insert(11, position, true);
          if (p.marked[claimed]) position.SetSquare(TSquare(SquareOf(p.marked[claimed])), EMPTY);
          position.m_OneColorPlayMode = asked;
          const TNodeAndStrictKing before(position);
          const bool bAnswered = row.m_Cell.m_bProbe && claimed == asked;
          EXPECT_EQ(row(position, UNBOUNDED), bAnswered ? RESULT_MATE : RESULT_NO_MATE) << name;
          EXPECT_TRUE(TNodeAndStrictKing(position) == before) << name;
        }
      }
    }
  }
}

// Every mate the node proves goes through the one store gate: the probe's
// (mate in two) and the move loop's (mate in three, three moves asked, the
// probe reaching three plies), within the plies searched. The gate is
// closed below a root of nine plies and while the scheduler shuts down; a
// stop for another thread's id leaves it open. The cells without the register probe store no mate of their own.
TEST(LevelNineRegister, EveryMateOfTheNodePassesTheOneStoreGate) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  enum class TGate { Open, RootOfNine, SchedulerShutDown, StopForAnother };
  struct TCase {
    const char* fen;
    uint16_t whiteMoves;
    TGate gate;
  };
  const TCase cases[] = {
      {QUEEN_BISHOP_MATE, UNBOUNDED, TGate::Open},   {MATE_IN_THREE, 3, TGate::Open},
      {QUEEN_BISHOP_MATE, UNBOUNDED, TGate::RootOfNine}, {MATE_IN_THREE, 3, TGate::RootOfNine},
      {QUEEN_BISHOP_MATE, UNBOUNDED, TGate::SchedulerShutDown}, {MATE_IN_THREE, 3, TGate::SchedulerShutDown},
      {QUEEN_BISHOP_MATE, UNBOUNDED, TGate::StopForAnother},  {MATE_IN_THREE, 3, TGate::StopForAnother},
  };
  constexpr uint16_t PLIES = 5;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.fen + " gate " + std::to_string(int(c.gate));
      TNineNode node(row.m_Cell, c.fen, PLIES, c.gate == TGate::RootOfNine ? 9 : 11);
      if (c.gate == TGate::SchedulerShutDown) node.Data().m_nSchedulerStops = 1;
      if (c.gate == TGate::StopForAnother) {
        ASSERT_TRUE(node.Problem().SetSolvingState(SOLVING_STOP, 999));
      }
      EXPECT_EQ(row(node.Node(), c.whiteMoves), RESULT_MATE) << name;
      node.Data().m_nSchedulerStops = 0;
      // The probe's own search records the mate in two as well, through the same gate.
      const bool bByProbe = std::string(c.fen) == QUEEN_BISHOP_MATE;
      const bool bOpen = c.gate == TGate::Open || c.gate == TGate::StopForAnother;
      const bool bStored = bOpen && (row.m_Cell.m_bProbe || bByProbe);
      EXPECT_EQ(node.Stored(node.Node(), PLIES), bStored ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
    }
  }
}

// The level-2 side search after White took the black queen, through the
// quicker-mate cells with no probe of their own (quicker-mate depth 0): the
// node is handed an empty list, so only the side search can mate. It runs
// with the fallback on after a capture of the black queen, unless the queen
// came from a black pawn of the line more than two plies above the node;
// never after a rook capture. Its mate is the node's answer without a
// record of the node's own: the side search of the cells without the
// register probe stores nothing either, since it takes their switch, and
// a logging cell settled by its side search writes no line.
TEST(LevelNineSideSearch, RunsAfterTheQueenCaptureAndAnswersForTheNode) {
  constexpr const char* QUEEN_TAKEN = "6k1/1p6/6K1/8/4q3/8/8/R6Q w - - 0 1";
  constexpr const char* ROOK_TAKEN = "6k1/1p6/6K1/8/4r3/8/8/R6Q w - - 0 1";
  constexpr const char* PROMOTING = "6k1/1p6/6K1/8/8/8/4p3/R6Q w - - 0 1";
  constexpr const char* QUEEN_ON_E2 = "6k1/1p6/6K1/8/8/8/4q3/R6Q w - - 0 1";
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t rootPlies;
    std::initializer_list<const char*> line;
    bool bFallback, bTwoPliesIn;
    int8_t expected;
  };
  const TCase cases[] = {
      {"the queen taken", QUEEN_TAKEN, 11, {"h1e4", "b7b6"}, true, false, 1},
      {"the fallback off", QUEEN_TAKEN, 11, {"h1e4", "b7b6"}, false, false, 0},
      {"a rook taken", ROOK_TAKEN, 11, {"h1e4", "b7b6"}, true, false, 0},
      {"a promoted queen four plies in", PROMOTING, 13, {"a1a2", "e2e1q", "h1e1", "b7b6"}, true, false, 0},
      {"a promoted queen two plies in", PROMOTING, 13, {"a1a2", "e2e1q", "h1e1", "b7b6"}, true, true, 1},
      {"a queen from no pawn's square", QUEEN_ON_E2, 13, {"a1a2", "e2e1", "h1e1", "b7b6"}, true, false, 1},
  };
  int32_t id = 900;
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    if (row.m_Cell.m_nDepth != FFM_DEPTH_QUICKER_MATE) continue;
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TNineNode root(row.m_Cell, c.fen, c.rootPlies, c.rootPlies);
      root.Problem().m_shLookForQuickerMateDepth = 0;
      root.Data().m_bHeuristicsFallback = c.bFallback;
      TChessboard& node = PlayVariantLine(root.Node(), c.line);
      if (c.bTwoPliesIn) node.m_nRootMoves = uint16_t(node.m_nMoves + 2);
      root.HandEmptyList();
      TSearchLogCapture log(root.Node(), ++id);
      root.Data().MovesLogger();  // open: a result line of the node would not be lost
      root.Data().m_bLogMoves = uint8_t(row.m_Cell.m_bLog);
      EXPECT_EQ(row(node, 3), c.expected) << name;
      EXPECT_EQ(root.Data().m_nFFMLevel, 9) << name;
      // Where the side search does not settle it, a logging node ends its empty list with a line.
      const bool bLines = row.m_Cell.m_bLog && c.expected != RESULT_MATE;
      EXPECT_EQ(CountLinesWith(log.Take(), "\t") > 0, bLines) << name;
      const bool bStored = c.expected == RESULT_MATE && row.m_Cell.m_bProbe;
      EXPECT_EQ(root.Stored(node, 5), bStored ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
    }
  }
}

// The white move loop of every cell: a mate in three the loop proves, a
// quiet move that stalemates (the only key-like move) and a lone knight
// fail; a scheduler's cancel (hold byte 2) ends the loop with no mate
// before its first move. A redirect of every thread with ply bound 8 leaves
// the node with seven plies undecided and answers no mate at five; at nine
// the node serves it and searches on.
TEST(LevelNineLoop, TheMovesAgainstEveryReplyAndTheSolvingState) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t plies, whiteMoves;
    uint8_t hold;
    bool bRedirect;
    int8_t expected;
  };
  const TCase cases[] = {
      {"mate in three", MATE_IN_THREE, 5, 3, 0, false, RESULT_MATE},
      {"the cancel", MATE_IN_THREE, 5, 3, 2, false, RESULT_NO_MATE},
      {"a stalemate", twin_nodes::STALEMATE, 5, 3, 0, false, RESULT_NO_MATE},
      {"a lone knight", KNIGHT_CHECKS, 7, UNBOUNDED, 0, false, RESULT_NO_MATE},
      {"below the redirect's bound", KNIGHT_CHECKS, 7, UNBOUNDED, 0, true, RESULT_NO_VERDICT},
      {"further below it", KNIGHT_CHECKS, 5, UNBOUNDED, 0, true, RESULT_NO_MATE},
      {"above it", KNIGHT_CHECKS, 9, UNBOUNDED, 0, true, RESULT_NO_MATE},
  };
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.name;
      TNineNode node(row.m_Cell, c.fen, c.plies, uint16_t(c.plies + 2));
      TProblem& problem = node.Problem();
      if (c.bRedirect) {
        problem.m_nRedirectSavedState = SOLVING_RUN;
        problem.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
        problem.m_shRedirectMoves = 8;
        std::lock_guard lock(problem.m_spinSolvingState);
        problem.StoreSolvingStateLocked(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
      }
      node.Data().m_nSchedulerState = c.hold;
      const int8_t result = row(node.Node(), c.whiteMoves);
      EXPECT_EQ(result, c.expected) << name;
      EXPECT_TRUE(IsCellAnswer(result)) << name;
      if (c.bRedirect) {
        const bool bServed = c.plies > 8;
        EXPECT_EQ(problem.GetSolvingState().m_nState, bServed ? SOLVING_RUN : SOLVING_REDIRECT) << name;
      }
    }
  }
}

// Sets the hold byte back to 0 after a while, unless the search ended first.
class TLateRelease {
 public:
  TLateRelease(TSearchData& data, std::chrono::milliseconds after)
      : m_Thread([this, &data, after] {
          const auto until = std::chrono::steady_clock::now() + after;
          while (!m_bDone && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          if (m_bDone) return;
          m_bReleased = true;
          data.m_nSchedulerState = 0;
        }) {}
  ~TLateRelease() {
    m_bDone = true;
    m_Thread.join();
  }
  TLateRelease(const TLateRelease&) = delete;
  TLateRelease& operator=(const TLateRelease&) = delete;
  bool Released() const { return m_bReleased; }

 private:
  std::atomic<bool> m_bDone{false}, m_bReleased{false};
  std::thread m_Thread;
};

// A scheduler's hold (hold byte 1) keeps the loop before its first move
// until it is lifted; the mate in three is proved after that. A node whose
// list is empty never polls: it answers no mate under the hold.
TEST(LevelNineLoop, TheHoldByteHoldsTheLoopBeforeItsFirstMove) {
  using namespace std::chrono_literals;
  struct TCase {
    const char* fen;
    std::chrono::milliseconds release;
    int8_t expected;
    bool bReleasedFirst;
  };
  const TCase cases[] = {{MATE_IN_THREE, 5ms, RESULT_MATE, true}, {NO_MOVES, 5000ms, RESULT_NO_MATE, false}};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(9)) {
    for (const TCase& c : cases) {
      const std::string name = ForcedMateCellName(row.m_Cell) + ": " + c.fen;
      TNineNode node(row.m_Cell, c.fen, 5, 7);
      node.Data().m_nSchedulerState = 1;
      const TLateRelease release(node.Data(), c.release);
      EXPECT_EQ(row(node.Node(), 3), c.expected) << name;
      EXPECT_EQ(release.Released(), c.bReleasedFirst) << name;
    }
  }
}

}  // namespace

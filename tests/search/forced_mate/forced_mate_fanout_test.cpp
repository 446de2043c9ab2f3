#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "search/threads/level_split.h"
#include "support/legal_moves.h"
#include "support/scoped_setting.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr uint16_t NODE_PLIES = 13;  // one white move below the root
// Mate in six and not in five: the node's nine-ply probe misses it, the
// level's workers find it.
constexpr const char* MATE_IN_SIX = "8/8/3k4/8/8/3K4/8/Q7 w - - 0 1";
// A lone knight never mates; its two checks still make a list to spread.
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
// The same knight with one check, Nf3, and nothing else to list.
constexpr const char* KNIGHT_ONE_CHECK = "8/8/8/4k3/8/8/8/K5N1 w - - 0 1";
// Mate in six and not in five: the node's probe misses it, level 0 finds it
// below the rook's checks. Without a queen the queen-move cap never cuts.
constexpr const char* ROOK_MATE_IN_SIX = "8/8/8/8/8/2K5/2R5/3k4 w - - 0 1";
// Thirty-one white moves, none of them a check.
constexpr const char* QUIET_MOVES = "6rk/6pp/8/8/3R4/8/PPPPPPPP/RNBQKBNR w - - 0 1";

// The threads that forced-mate nodes report their current line from while
// it lives: a report from another thread shows that level workers searched.
class TReportingThreads {
 public:
  TReportingThreads() {
    std::lock_guard lock(s_Mutex);
    s_Threads.clear();
    s_nForgotten = 0;
    SetCurrentLineCallback(Record);
  }
  ~TReportingThreads() { SetCurrentLineCallback(nullptr); }
  TReportingThreads(const TReportingThreads&) = delete;
  TReportingThreads& operator=(const TReportingThreads&) = delete;

  static bool SawWorkers() {
    std::lock_guard lock(s_Mutex);
    return std::any_of(s_Threads.begin(), s_Threads.end(),
                       [](std::thread::id id) { return id != std::this_thread::get_id(); });
  }
  // The spawner has the display forget each worker's line when its level ends.
  static int WorkerLinesForgotten() {
    std::lock_guard lock(s_Mutex);
    return s_nForgotten;
  }

 private:
  static void Record(TChessboard* position, const char*, const TChessboard*) {
    std::lock_guard lock(s_Mutex);
    if (position == nullptr) ++s_nForgotten;
    s_Threads.insert(std::this_thread::get_id());
  }
  static inline std::mutex s_Mutex;
  static inline std::set<std::thread::id> s_Threads;
  static inline int s_nForgotten = 0;
};

// A node one white move below its root (13 plies left unless told), in its
// slot of the thread's ply stack, in a pass with the forced-mate heuristics,
// four pass threads and two multithreading levels: a list of two or more
// moves is spread over a level.
struct TFanOutNode {
  explicit TFanOutNode(const char* fen, int slotOffset = 1, uint16_t nodePlies = NODE_PLIES)
      : m_Problem(fen, uint16_t(nodePlies + 2), 1), m_Node(Data().m_pPlyStack[nodePlies + slotOffset]) {
    TChessboard& root = m_Problem.Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    m_Problem.Problem().m_nMultithreadingLevels = 2;
    Data().m_nRootWorkers = 4;
    m_Node = root;
    m_Node.m_nMoves = nodePlies;
    m_Node.m_pParent = &root;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }
  // The register's answer for the node under its heuristics: the own table
  // answers first, the heuristics' sub-register only for a position the own
  // table does not hold.
  uint8_t Stored() { return m_Node.LookupInTempRegister(NODE_PLIES, NODE_PLIES); }

  TSearchProblem m_Problem;
  TChessboard& m_Node;
};

template <int L, int V = VERIFY_HEURISTICS_NO>
int8_t Search(TChessboard& node) {
  return node.FindForcedMate<TForcedMateCell{L, V, 0, 1, 0, 9}>(UNBOUNDED);
}

// A level-0 cell that no solve enters: without the register probe (P 0) or
// with the queen-move cap (C 1).
template <int V, int P, int C>
int8_t LevelZero(TChessboard& node) {
  return node.FindForcedMate<TForcedMateCell{0, V, 0, P, C, FFM_DEPTH_BY_POSITION}>(UNBOUNDED);
}

// The heuristics fallback of the deep levels' roots, whose replies go to the
// level-2 searches of the depth it names.
template <int D, int V>
int8_t SearchFallback(TChessboard& node) {
  return node.FindForcedMate<TForcedMateCell{2, V, 0, 1, 0, D}>(0x7fff);
}

bool IsMateWithin(const char* fen, uint16_t plies) {
  TSearchProblem problem(fen, plies);
  return problem.Root().FindMateByIterativeDeepeningUpToPliesLeft();
}

TEST(ForcedMateFanOut, TheReferenceKnowsTheAnswers) {
  EXPECT_FALSE(IsMateWithin(MATE_IN_SIX, 9));
  EXPECT_TRUE(IsMateWithin(MATE_IN_SIX, 11));
  EXPECT_FALSE(IsMateWithin(KNIGHT_CHECKS, NODE_PLIES));
  EXPECT_FALSE(IsMateWithin(ROOK_MATE_IN_SIX, 9));
  EXPECT_TRUE(IsMateWithin(ROOK_MATE_IN_SIX, 11));
}

// The workers' mate is the node's, stored in the register's own table; their
// no-mate only in the sub-register of the heuristics. The node is left as
// found either way.
TEST(ForcedMateFanOut, LevelVerdictsGoWhereTheyBelong) {
  struct TCase {
    const char* fen;
    int8_t (*search)(TChessboard&);
    int8_t expected;
    uint8_t stored;
  };
  const TCase cases[] = {
      {MATE_IN_SIX, Search<0>, RESULT_MATE, REGISTER_MATE},
      {MATE_IN_SIX, Search<3>, RESULT_MATE, REGISTER_MATE},
      {KNIGHT_CHECKS, Search<0>, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE},
      {KNIGHT_CHECKS, Search<5>, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE},
      {MATE_IN_SIX, Search<0, VERIFY_HEURISTICS_YES>, RESULT_MATE, REGISTER_MATE},
      {MATE_IN_SIX, Search<4, VERIFY_HEURISTICS_PARTIALLY>, RESULT_MATE, REGISTER_MATE},
      {KNIGHT_CHECKS, Search<3, VERIFY_HEURISTICS_PARTIALLY>, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE},
      {MATE_IN_SIX, Search<2>, RESULT_MATE, REGISTER_MATE},
      {KNIGHT_CHECKS, Search<2, VERIFY_HEURISTICS_PARTIALLY>, RESULT_NO_MATE, REGISTER_DOUBTFUL_NO_MATE},
  };
  for (const TCase& c : cases) {
    TReportingThreads threads;
    TFanOutNode fixture(c.fen);
    TChessboard& node = fixture.m_Node;
    const auto squares = node.m_Board;
    const TSpecialHeuristics word = node.m_SpecialHeuristics;
    const uint32_t params = node.m_HeurParams;
    EXPECT_EQ(c.search(node), c.expected) << c.fen;
    EXPECT_TRUE(TReportingThreads::SawWorkers()) << c.fen;
    EXPECT_EQ(fixture.Stored(), c.stored) << c.fen;
    EXPECT_TRUE(std::equal(squares.begin(), squares.end(), node.m_Board.begin())) << c.fen;
    EXPECT_EQ(node.m_SpecialHeuristics, word) << c.fen;
    EXPECT_EQ(node.m_HeurParams, params) << c.fen;
    EXPECT_EQ(fixture.Data().m_nRootListMode, 0);
  }
}

// The fallback spreads its list over a level of its own, whose workers run
// it once each on the shared list and spread no further; the answer is that
// of the search without levels, and the thread's level is the caller's
// throughout.
TEST(ForcedMateFanOut, TheFallbackSpreadsItsListAndAnswersAsAlone) {
  struct TCase {
    const char* fen;
    int8_t (*search)(TChessboard&);
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_SIX, SearchFallback<-11, VERIFY_HEURISTICS_NO>, RESULT_MATE},
      {MATE_IN_SIX, SearchFallback<-0x7fff, VERIFY_HEURISTICS_PARTIALLY>, RESULT_MATE},
      {MATE_IN_SIX, SearchFallback<-11, VERIFY_HEURISTICS_YES>, RESULT_MATE},
      {KNIGHT_CHECKS, SearchFallback<-11, VERIFY_HEURISTICS_PARTIALLY>, RESULT_NO_MATE},
      {KNIGHT_CHECKS, SearchFallback<-0x7fff, VERIFY_HEURISTICS_NO>, RESULT_NO_MATE},
  };
  for (const TCase& c : cases) {
    TFanOutNode single(c.fen);
    single.m_Problem.Problem().m_nMultithreadingLevels = 0;
    single.Data().m_nFFMLevel = 8;
    EXPECT_EQ(c.search(single.m_Node), c.expected) << c.fen;
    TReportingThreads threads;
    TFanOutNode fixture(c.fen);
    fixture.Data().m_nFFMLevel = 8;
    EXPECT_EQ(c.search(fixture.m_Node), c.expected) << c.fen;
    EXPECT_GE(TReportingThreads::WorkerLinesForgotten(), 2) << c.fen;
    EXPECT_EQ(fixture.Data().m_nFFMLevel, 8) << c.fen;
    EXPECT_EQ(fixture.Data().m_nRootListMode, 0) << c.fen;
  }
}

// A stop meant for the spawning thread ends the node with a no-mate and
// nothing stored.
TEST(ForcedMateFanOut, AStopForTheThreadEndsTheNodeWithNothingStored) {
  for (const auto search : {Search<0>, LevelZero<VERIFY_HEURISTICS_NO, 0, 0>, LevelZero<VERIFY_HEURISTICS_NO, 1, 1>,
                            Search<2, VERIFY_HEURISTICS_PARTIALLY>}) {
    for (const int16_t owner : {int16_t(0), SOLVING_OWNER_ALL}) {
      TFanOutNode stopped(MATE_IN_SIX);
      ASSERT_EQ(stopped.Data().m_shWorkerId, 0);
      ASSERT_TRUE(stopped.m_Problem.Problem().SetSolvingState(SOLVING_STOP, owner));
      EXPECT_EQ(search(stopped.m_Node), RESULT_NO_MATE) << owner;
      EXPECT_EQ(stopped.Stored(), REGISTER_UNKNOWN) << owner;
    }
  }
}

// A level that cannot be set up (here: the node is not in the slot the
// workers copy it from) leaves the list to the node, whose answer is that of
// the search without levels.
TEST(ForcedMateFanOut, ALevelNotSetUpLeavesTheListToTheNode) {
  for (const auto search : {Search<3>, Search<3, VERIFY_HEURISTICS_YES>, Search<3, VERIFY_HEURISTICS_PARTIALLY>,
                            Search<2, VERIFY_HEURISTICS_PARTIALLY>}) {
    for (const char* fen : {MATE_IN_SIX, KNIGHT_CHECKS}) {
      TFanOutNode single(fen);
      single.m_Problem.Problem().m_nMultithreadingLevels = 0;
      const int8_t expected = search(single.m_Node);
      TReportingThreads threads;
      TFanOutNode displaced(fen, 2);
      EXPECT_EQ(search(displaced.m_Node), expected) << fen;
      EXPECT_FALSE(TReportingThreads::SawWorkers()) << fen;
    }
  }
}

// A node spreads its list from the setting's plies left on, and two plies
// earlier in a position with many figures (F_DEEP_POSITION): by the default
// setting, and by the one that splits only long problems (thirteen plies,
// eleven in a deep position). Through levels 2 and 3, the verified level 6
// and level 7.
TEST(ForcedMateFanOut, SpreadsFromTheSplitDepthAndTwoPliesEarlierInADeepPosition) {
  struct TCase {
    int pliesAboveSplit;
    bool bSpread, bSpreadWhenDeep;
  };
  const TCase depths[] = {{0, true, true}, {-1, false, true}, {-2, false, true}, {-4, false, false}};
  int8_t (*const searches[])(TChessboard&) = {Search<3, VERIFY_HEURISTICS_PARTIALLY>, Search<6, VERIFY_HEURISTICS_YES>,
                                               Search<7, VERIFY_HEURISTICS_PARTIALLY>, Search<2>};
  for (const uint8_t split : {g_nLevelSplitMinPlies.load(), LONG_PROBLEMS_SPLIT_MIN_PLIES}) {
    const TScopedSetting setting(g_nLevelSplitMinPlies, split);
    for (const TCase& c : depths) {
      const uint16_t plies = uint16_t(int(split) + c.pliesAboveSplit);
      for (size_t i = 0; i < std::size(searches); ++i) {
        for (const bool bDeep : {false, true}) {
          const std::string name = "split " + std::to_string(split) + ", " + std::to_string(plies) + " plies" +
                                   (bDeep ? ", deep" : "") + ", search " + std::to_string(i);
          TReportingThreads threads;
          TFanOutNode fixture(KNIGHT_CHECKS, 1, plies);
          if (bDeep)
            fixture.m_Node.m_wFlags |= F_DEEP_POSITION;
          else
            fixture.m_Node.m_wFlags &= ~F_DEEP_POSITION;
          EXPECT_EQ(searches[i](fixture.m_Node), RESULT_NO_MATE) << name;
          EXPECT_EQ(TReportingThreads::WorkerLinesForgotten() > 0, bDeep ? c.bSpreadWhenDeep : c.bSpread) << name;
        }
      }
    }
  }
}

// The level-2 and level-3 nodes spread their lists on the terms of every
// level, in the unverified modes (the verified builders list neither knight
// check) and with either switch: a list of two moves or more, no forced-mate
// depth (0x4000 white moves or more), and a node no deeper than the
// problem's multithreading levels reach (the search of the current
// position reaches one level further). A spread no-mate goes to the
// heuristics' sub-register, under both kinds of cell.
TEST(ForcedMateFanOut, LevelTwoAndThreeNodesSpreadOnlyOnTheTermsOfEveryLevel) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t whiteMoves;
    uint8_t levels;
    bool bCurrentPosition, bSpread;
    uint8_t listed;
  };
  const TCase cases[] = {
      {"two checks", KNIGHT_CHECKS, UNBOUNDED, 2, false, true, 2},
      {"one check", KNIGHT_ONE_CHECK, UNBOUNDED, 2, false, false, 1},
      {"0x4000 white moves", KNIGHT_CHECKS, 0x4000, 2, false, true, 2},
      {"0x3fff white moves", KNIGHT_CHECKS, 0x3fff, 2, false, false, 2},
      {"one level", KNIGHT_CHECKS, UNBOUNDED, 1, false, false, 2},
      {"one level for the current position", KNIGHT_CHECKS, UNBOUNDED, 1, true, true, 2},
  };
  for (const int level : {2, 3}) {
    for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(level)) {
      const TForcedMateCell& cell = row.m_Cell;
      if (cell.m_bLog || cell.m_nDepth != FFM_DEPTH_BY_POSITION || cell.m_nVerify == VERIFY_HEURISTICS_YES) continue;
      for (const TCase& c : cases) {
        const std::string name = ForcedMateCellName(cell) + ": " + c.name;
        TReportingThreads threads;
        TFanOutNode fixture(c.fen);
        fixture.m_Problem.Problem().m_nMultithreadingLevels = c.levels;
        fixture.m_Problem.Problem().m_bAuxMateSearch = c.bCurrentPosition;
        EXPECT_EQ(row(fixture.m_Node, c.whiteMoves), RESULT_NO_MATE) << name;
        EXPECT_EQ(TReportingThreads::SawWorkers(), c.bSpread) << name;
        if (!c.bSpread) {
          EXPECT_EQ(fixture.Data().m_aMoveCount[NODE_PLIES], c.listed) << name << ": the list the node walked";
        }
        EXPECT_EQ(fixture.Stored(), c.bSpread ? REGISTER_DOUBTFUL_NO_MATE : REGISTER_UNKNOWN) << name;
      }
    }
  }
}

// A level worker's node takes the shared list as the spawning node scored
// and cut it: the indexes go out over that order, so the node walks every
// move it is handed. Scored again under SH_SKIPWORSTWHITEMOVES, the list of
// 31 would lose its last six, which no worker would then search.
// So do the workers of the cells without the register probe and with the
// queen-move cap, which run the same list code.
TEST(ForcedMateFanOut, AWorkerWalksTheSharedListAsItWasHandedOut) {
  using TSearch = int8_t (*)(TChessboard&);
  const TSearch searches[] = {
      [](TChessboard& node) {
        return node.FindForcedMate<TForcedMateCell{0, VERIFY_HEURISTICS_NO, 0, 1, 0, FFM_DEPTH_QUICKER_MATE}>(0x7fff);
      },
      [](TChessboard& node) {
        return node.FindForcedMate<TForcedMateCell{0, VERIFY_HEURISTICS_NO, 0, 0, 0, FFM_DEPTH_QUICKER_MATE}>(0x7fff);
      },
      [](TChessboard& node) {
        return node.FindForcedMate<TForcedMateCell{0, VERIFY_HEURISTICS_NO, 0, 1, 1, FFM_DEPTH_QUICKER_MATE}>(0x7fff);
      },
      // The live level-2 cells, whose workers the side search of the deep
      // levels spawns: they search every quiet move, none of which mates.
      [](TChessboard& node) {
        return node.FindForcedMate<TForcedMateCell{2, VERIFY_HEURISTICS_NO, 0, 1, 0, FFM_DEPTH_QUICKER_MATE}>(0x7fff);
      },
      [](TChessboard& node) {
        return node.FindForcedMate<TForcedMateCell{2, VERIFY_HEURISTICS_PARTIALLY, 0, 1, 0, FFM_DEPTH_QUICKER_MATE}>(
            0x7fff);
      },
      [](TChessboard& node) {
        return node.FindForcedMate<TForcedMateCell{2, VERIFY_HEURISTICS_YES, 0, 1, 0, FFM_DEPTH_QUICKER_MATE}>(0x7fff);
      },
  };
  for (const TSearch& search : searches) {
    const int row = int(&search - searches);
    TFanOutNode fixture(QUIET_MOVES);
    TChessboard& node = fixture.m_Node;
    node.m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_SKIPWORSTWHITEMOVES;
    node.m_HeurParams = node.ComputeHeurParams();
    fixture.m_Problem.Problem().m_shLookForQuickerMateDepth = 0;  // no probe before the list
    TSharedMoveList shared;
    shared.m_nCount = uint8_t(LegalMoves(node, true, shared.m_aMoves));
    ASSERT_EQ(shared.m_nCount, 31);
    fixture.Data().m_nRootListMode = 3;
    fixture.Data().m_pSharedMoveList = &shared;
    // Level 0 follows checks only: every quiet move is made and dropped.
    // Level 2 finds no mate within the six moves either.
    EXPECT_EQ(search(node), RESULT_NO_MATE) << row;
    EXPECT_EQ(fixture.Data().m_aMoveCount[NODE_PLIES], 31) << row;
    EXPECT_EQ(shared.TakeNextMoveIndex(), shared.m_nCount)
        << "moves of the shared list were left unsearched, row " << row;
  }
}

// Root-list state 3 comes with the level's shared list; a state 3 without
// one is a fault, never a list: the forced-mate node and the white node
// throw instead of reading through the missing list.
TEST(ForcedMateFanOut, AHandOverWithoutASharedListIsAFault) {
  using TSearch = int8_t (*)(TChessboard&);
  const TSearch searches[] = {Search<0>, Search<3, VERIFY_HEURISTICS_PARTIALLY>, LevelZero<VERIFY_HEURISTICS_NO, 0, 0>,
                              LevelZero<VERIFY_HEURISTICS_PARTIALLY, 1, 1>,
                              [](TChessboard& node) { return node.FindMate<NODE_KIND_SOLVING, 0, 1>(true); }};
  for (const TSearch& search : searches) {
    TFanOutNode fixture(KNIGHT_CHECKS);
    fixture.Data().m_nRootListMode = 3;
    fixture.Data().m_pSharedMoveList = nullptr;
    EXPECT_THROW(search(fixture.m_Node), std::logic_error) << (&search - searches);
  }
}

// The own table takes only a mate of the node: debug builds stop at any
// other verdict, other builds store nothing for it.
TEST(ForcedMateFanOut, TheOwnTableTakesOnlyMates) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TFanOutNode fixture(KNIGHT_CHECKS);
  for (const int8_t verdict : {RESULT_NO_MATE, RESULT_DOUBTFUL, RESULT_DEPTH_END}) {
    EXPECT_DEBUG_DEATH(StoreForcedMateVerdict(fixture.m_Node, verdict, NODE_PLIES, false), "own table") << int(verdict);
    EXPECT_EQ(fixture.Stored(), REGISTER_UNKNOWN) << int(verdict);
  }
  StoreForcedMateVerdict(fixture.m_Node, RESULT_MATE, NODE_PLIES, false);
  EXPECT_EQ(fixture.Stored(), REGISTER_MATE);
}

// The level-0 cells that no solve enters spread their lists as the live ones
// do. With eight pass threads and two multithreading levels a node one white
// move below the root answers as the search without levels, and the
// fan-out's verdict is stored: a node without the register probe keeps both
// stores after a fan-out. The cap shows in the answer: the queen's checks
// leave the replies four moves, too few for the mate in six that the
// uncapped cells find, so a worker that searched uncapped would mate. A stop
// left for an id that no thread has holds up neither the workers nor the
// cut-off after a mate.
TEST(ForcedMateFanOut, LevelZeroCellsNoSolveEntersSpreadAndAnswerAsAlone) {
  constexpr int16_t NOBODY = 999;
  struct TCase {
    const char* fen;
    int8_t (*search)(TChessboard&);
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_NO, 0, 0>, RESULT_MATE},
      {MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_YES, 0, 0>, RESULT_MATE},
      {MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_PARTIALLY, 0, 0>, RESULT_MATE},
      {ROOK_MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_NO, 0, 0>, RESULT_MATE},
      {KNIGHT_CHECKS, LevelZero<VERIFY_HEURISTICS_NO, 0, 0>, RESULT_NO_MATE},
      {ROOK_MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_NO, 1, 1>, RESULT_MATE},
      {ROOK_MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_PARTIALLY, 1, 1>, RESULT_MATE},
      {MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_NO, 1, 1>, RESULT_NO_MATE},
      {MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_YES, 1, 1>, RESULT_NO_MATE},
      {MATE_IN_SIX, LevelZero<VERIFY_HEURISTICS_NO, 0, 1>, RESULT_NO_MATE},
      {KNIGHT_CHECKS, LevelZero<VERIFY_HEURISTICS_PARTIALLY, 1, 1>, RESULT_NO_MATE},
  };
  for (const TCase& c : cases) {
    const std::string row = std::string(c.fen) + ", row " + std::to_string(&c - cases);
    TFanOutNode single(c.fen);
    single.m_Problem.Problem().m_nMultithreadingLevels = 0;
    EXPECT_EQ(c.search(single.m_Node), c.expected) << row;
    for (const bool bStaleStop : {false, true}) {
      TReportingThreads threads;
      TFanOutNode fixture(c.fen);
      fixture.Data().m_nRootWorkers = 8;
      if (bStaleStop) {
        ASSERT_TRUE(fixture.m_Problem.Problem().SetSolvingState(SOLVING_STOP, NOBODY));
      }
      EXPECT_EQ(c.search(fixture.m_Node), c.expected) << row << ", stale stop " << bStaleStop;
      EXPECT_GE(TReportingThreads::WorkerLinesForgotten(), 2) << row;
      EXPECT_EQ(fixture.Stored(), c.expected == RESULT_MATE ? REGISTER_MATE : REGISTER_DOUBTFUL_NO_MATE) << row;
      EXPECT_EQ(fixture.Data().m_nRootListMode, 0) << row;
    }
  }
}

// A node without the register probe hands its switch to its workers. A mate
// that the register claims for the node, wrongly, answers at once for the
// node with the probe; the node without it spreads its list, and its
// workers, which search the same position on the shared list, read nothing
// and find no mate. A level whose records name the probe reads the claim.
TEST(ForcedMateFanOut, TheWorkersOfANodeWithoutTheProbeReadNoRegister) {
  const auto claimMate = [](TFanOutNode& fixture) {
    fixture.m_Problem.Problem().m_tempRegister.Insert(NODE_PLIES, fixture.m_Node, true);
    ASSERT_EQ(fixture.Stored(), REGISTER_MATE);
  };
  for (const bool bProbe : {true, false}) {
    TReportingThreads threads;
    TFanOutNode fixture(KNIGHT_CHECKS);
    fixture.Data().m_nRootWorkers = 8;
    claimMate(fixture);
    const int8_t result = bProbe ? LevelZero<VERIFY_HEURISTICS_NO, 1, 0>(fixture.m_Node)
                                 : LevelZero<VERIFY_HEURISTICS_NO, 0, 0>(fixture.m_Node);
    EXPECT_EQ(result, bProbe ? RESULT_MATE : RESULT_NO_MATE) << bProbe;
    EXPECT_EQ(TReportingThreads::WorkerLinesForgotten() >= 2, !bProbe) << bProbe;
  }
  for (const bool bProbe : {true, false}) {
    TFanOutNode fixture(KNIGHT_CHECKS);
    claimMate(fixture);
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = uint8_t(LegalMoves(fixture.m_Node, true, moves));
    const TLevelHooks<TLevelWorker> hooks{RouteForcedMateWorker};
    const int8_t level =
        bProbe ? RunForcedMateLevel<TForcedMateCell{0, VERIFY_HEURISTICS_NO, 0, 1, 0, FFM_DEPTH_BY_POSITION}>(
                     fixture.m_Node, count, moves, hooks)
               : RunForcedMateLevel<TForcedMateCell{0, VERIFY_HEURISTICS_NO, 0, 0, 0, FFM_DEPTH_BY_POSITION}>(
                     fixture.m_Node, count, moves, hooks);
    EXPECT_EQ(level, bProbe ? RESULT_MATE : RESULT_NO_MATE) << bProbe;
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/forced_mate/forced_mate.h"
#include "search/nodes/node_control.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// Mate in three, the only key Kd7 checking by discovery.
constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
constexpr int16_t WORKER = 3;

// A problem whose root search runs in a forced-mate pass of worker 3.
struct TRootProblem {
  TRootProblem(const char* fen, uint16_t plies, uint8_t level, const char* move) : m_Search(fen, plies, 1) {
    TChessboard& root = Root();
    root.m_SpecialHeuristics = SH_FINDFORCEDMATE;
    root.m_HeurParams = root.ComputeHeurParams();
    Data().m_shWorkerId = WORKER;
    Data().m_nFFMLevel = level;
    Data().m_chVerifyHeuristics = VERIFY_HEURISTICS_NO;
    Data().m_nCurrentRootMove = MakeMove(move);
  }
  TChessboard& Root() { return m_Search.Root(); }
  TSearchData& Data() { return *Root().m_pSearchData; }
  TProblem& Problem() { return m_Search.Problem(); }
  bool Run() { return IsMate(Root().RunFindForcedMateRoot<0>()); }
  void SetState(uint8_t state, int16_t owner) {
    std::lock_guard lock(Problem().m_spinSolvingState);
    Problem().StoreSolvingStateLocked(state, owner);
  }
  bool Stored(uint16_t plies) { return Root().LookupInTempRegister(plies, plies) == REGISTER_MATE; }

  TSearchProblem m_Search;
};

TEST(ForcedMateRoot, AnalysesOnlyTheFirstMoveItsLevelLists) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    const char* move;
    uint8_t level;
    bool bProved;
  };
  const TCase cases[] = {
      {MATE_IN_THREE, 5, "d6d7", 0, true},  // the checking key
      {MATE_IN_THREE, 5, "d6d7", 3, true},
      {MATE_IN_THREE, 5, "d6e6", 0, false},  // a quiet move: not for level 0
      {MATE_IN_THREE, 5, "a3a1", 3, false},  // no threat: not listed
      {MATE_IN_THREE, 5, "d6f7", 3, false},  // illegal
      {MATE_IN_ONE, 3, "b6b7", 0, false},    // illegal, into check
      // Qb6 threatens Qb7 mate but leaves Black no move: stalemate.
      {"k7/8/2K5/8/8/8/8/1Q6 w - - 0 1", 5, "b1b6", 1, false},
      {"k7/8/2K5/8/8/8/8/1Q6 w - - 0 1", 5, "b1b6", 3, false},
      {"k7/8/2K5/8/8/8/8/1Q6 w - - 0 1", 5, "b1b7", 3, true},
  };
  for (const TCase& c : cases) {
    TRootProblem problem(c.fen, c.plies, c.level, c.move);
    EXPECT_EQ(problem.Run(), c.bProved) << c.fen << " " << c.move << " level " << int(c.level);
    EXPECT_EQ(problem.Data().m_nFFMLevel, c.level);
  }
}

TEST(ForcedMateRoot, AMoveThatMatesAtOnceIsProvedAtEveryLevelByEveryDispatcher) {
  for (uint8_t level = 0; level <= MAX_FORCED_MATE_LEVEL; ++level)
    for (int8_t verify : {VERIFY_HEURISTICS_YES, VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_PARTIALLY})
      for (int16_t quickerMateDepth : {-1, 0})
        for (int bLog : {0, 1}) {
          TRootProblem problem(MATE_IN_ONE, 3, level, "h1h8");
          problem.Data().m_chVerifyHeuristics = verify;
          problem.Problem().m_shLookForQuickerMateDepth = quickerMateDepth;
          problem.Data().m_bLogMoves = 0;  // the log instances' lines stay unwritten
          const int8_t result =
              bLog ? problem.Root().RunFindForcedMateRoot<1>() : problem.Root().RunFindForcedMateRoot<0>();
          EXPECT_TRUE(IsMate(result)) << int(level) << " " << int(verify) << " " << quickerMateDepth << " " << bLog;
        }
}

TEST(ForcedMateRoot, TheDispatchReachesTheRootOfTheModeLevelAndDepth) {
  struct TCell {
    int level, verify, log, depth;
    bool operator==(const TCell&) const = default;
  };
  static TCell seen;
  ForcedMateRootObserver = [](int level, int verify, int log, int depth) { seen = {level, verify, log, depth}; };
  for (int8_t verify : {VERIFY_HEURISTICS_YES, VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_PARTIALLY})
    for (uint8_t bTwice : {0, 1})
      for (uint8_t bPreliminary : {0, 1})
        for (int16_t quickerMateDepth : {-1, 0})
          for (uint8_t level : {0, 3, 7, 9})
            for (int bLog : {0, 1}) {
              TRootProblem problem(MATE_IN_ONE, 3, level, "h1h8");
              TSearchData& data = problem.Data();
              data.m_chVerifyHeuristics = verify;
              data.m_bFFMCycleTwice = bTwice;
              data.m_bFFMPreliminary = bPreliminary;
              data.m_bLogMoves = 0;
              problem.Problem().m_shLookForQuickerMateDepth = quickerMateDepth;
              seen = {};
              if (bLog)
                problem.Root().RunFindForcedMateRoot<1>();
              else
                problem.Root().RunFindForcedMateRoot<0>();
              const int expectedVerify = verify == VERIFY_HEURISTICS_YES || bTwice || bPreliminary ? VERIFY_HEURISTICS_YES
                                         : verify == VERIFY_HEURISTICS_NO                      ? VERIFY_HEURISTICS_NO
                                                                                               : VERIFY_HEURISTICS_PARTIALLY;
              const int expectedDepth = quickerMateDepth >= 0 ? 0x7fff : level <= 6 ? 9 : 11;
              EXPECT_TRUE((seen == TCell{level, expectedVerify, bLog, expectedDepth}))
                  << int(verify) << int(bTwice) << int(bPreliminary) << " " << quickerMateDepth << " " << int(level)
                  << " " << bLog << ": " << seen.level << " " << seen.verify << " " << seen.log << " " << seen.depth;
            }
  ForcedMateRootObserver = nullptr;
}

TEST(ForcedMateRoot, TheStartArgumentChangesNothing) {
  for (uint16_t start : {uint16_t(0x7fff), uint16_t(1), uint16_t(0)}) {
    TRootProblem problem(MATE_IN_THREE, 5, 3, "d6d7");
    EXPECT_TRUE((problem.Root().FindForcedMateRoot<3, VERIFY_HEURISTICS_NO, 0, 9>(start))) << start;
  }
}

TEST(ForcedMateRoot, AProvedMateIsStoredAsTheRootsPliesWithTheExtraMovesGranted) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  struct TCase {
    uint16_t plies;
    uint8_t bExtraUsed;
    int16_t extra;
    uint16_t stored;  // 0: nothing
  };
  const TCase cases[] = {
      {9, 0, 0, 0},  // a short problem stores nothing
      {11, 0, 0, 11},
      {11, 0, 3, 11},       // the extra moves count only when granted
      {11, 1, 1, 13},
      {11, 1, 2, 15},       // a 16-bit bound would have wrapped to a 1-ply mate
      {11, 1, 0x7fff, 0},   // beyond 16 bits: nothing rather than a shorter mate
  };
  for (const TCase& c : cases) {
    TRootProblem problem(MATE_IN_ONE, c.plies, 3, "h1h8");
    problem.Data().m_bProbeExtraMovesUsed = c.bExtraUsed;
    problem.Data().m_shProbeExtraMoves = c.extra;
    EXPECT_TRUE(problem.Run()) << c.plies << " " << c.extra;
    if (c.stored == 0) {
      EXPECT_FALSE(problem.Stored(0xfffd)) << c.plies << " " << c.extra;
    } else {
      EXPECT_TRUE(problem.Stored(c.stored)) << c.plies << " " << c.extra;
      EXPECT_FALSE(problem.Stored(uint16_t(c.stored - 2))) << c.plies << " " << c.extra;
    }
  }
}

TEST(ForcedMateRoot, TheSolvingStateHoldsEndsOrSparesTheRoot) {
  // A stop of another worker neither holds the root nor bars the store; a
  // stop or cancel meant for the thread ends it unproved, storing nothing;
  // a redirect above the root leaves the move open and stays in force.
  struct TCase {
    uint8_t state;
    int16_t owner;
    uint8_t scheduler;
    bool bProved;
  };
  const TCase cases[] = {
      {SOLVING_STOP, WORKER + 1, 0, true},
      {SOLVING_STOP, SOLVING_OWNER_ALL, 0, false},
      {SOLVING_STOP, WORKER, 0, false},
      {SOLVING_RUN, SOLVING_OWNER_ALL, 2, false},
      {SOLVING_REDIRECT, WORKER, 0, false},
  };
  for (const TCase& c : cases) {
    TRootProblem problem(MATE_IN_ONE, 11, 3, "h1h8");
    problem.Problem().m_shRedirectMoves = 12;  // one ply above the root
    problem.SetState(c.state, c.owner);
    problem.Data().m_nSchedulerState = c.scheduler;
    EXPECT_EQ(problem.Run(), c.bProved) << int(c.state) << " " << c.owner;
    EXPECT_EQ(problem.Stored(11), c.bProved) << int(c.state) << " " << c.owner;
    EXPECT_EQ(problem.Problem().GetSolvingState(), (TSolvingState{c.state, c.owner}));
  }
}

TEST(ForcedMateRoot, AStopWonInTheThreadsNameDuringAReplySearchEndsTheMoveUnproved) {
  // The reply's forced-mate search reports its line at 11 plies left; there
  // the thread claims a stop as a winner would (another thread found the
  // move a key). The root gives the move up, storing nothing; the stop given
  // back, the thread runs on.
  const TCurrentLineHook saved = CurrentLineHook.load();
  for (bool bWin : {false, true}) {
    TRootProblem problem(MATE_IN_THREE, 13, 3, "d6d7");
    if (bWin)
      CurrentLineHook = [](TChessboard* position, const char*, const TChessboard*) {
        if (position && position->m_nMoves == 11) position->TryStopProblemAsWinner();
      };
    EXPECT_EQ(problem.Run(), !bWin);
    CurrentLineHook = saved;
    EXPECT_EQ(problem.Stored(13), !bWin);
    EXPECT_EQ(problem.Data().m_bWonStop, uint8_t(bWin));
    problem.Root().GiveBackWonStop();
    EXPECT_EQ(problem.Problem().GetSolvingState().m_nState, SOLVING_RUN);
  }
}

TEST(ForcedMateRoot, APauseForAllThreadsHoldsTheRootUntilTheRunResumes) {
  TRootProblem problem(MATE_IN_ONE, 11, 3, "h1h8");
  problem.SetState(SOLVING_PAUSE, SOLVING_OWNER_ALL);
  const auto start = std::chrono::steady_clock::now();
  std::thread resume([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    problem.SetState(SOLVING_RUN, SOLVING_OWNER_ALL);
  });
  EXPECT_TRUE(problem.Run());
  resume.join();
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(ForcedMateRoot, ARedirectAtTheRootMovesTheLeftMoveAndResumes) {
  // The list holds the checking key behind other moves: the redirect for the
  // thread at the root's plies moves the entry before it (the left move) to
  // the end, the key is analysed at the lowered index, and the saved state
  // comes back.
  TRootProblem problem(MATE_IN_THREE, 5, 0, "d6d7");
  TProblem& p = problem.Problem();
  p.m_nRedirectSavedState = SOLVING_RUN;
  p.m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
  p.m_shRedirectMoves = 5;
  p.m_nRedirectParam = 2;
  problem.SetState(SOLVING_REDIRECT, WORKER);
  TMove passList[1] = {MakeMove("d6d7")};
  problem.Data().m_aMoveCount[5] = 1;
  problem.Data().m_apMoveList[5] = passList;
  EXPECT_TRUE(problem.Run());
  EXPECT_EQ(p.GetSolvingState(), (TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL}));
  // The caller's registration at the root's ply is back.
  EXPECT_EQ(problem.Data().m_aMoveCount[5], 1);
  EXPECT_EQ(problem.Data().m_apMoveList[5], passList);
}

TEST(ForcedMateRoot, TheRedirectOperationsMoveTheLeftMove) {
  // The left move stands before the move about to be analysed (index 3).
  struct TCase {
    uint8_t operation;
    const char* order;
  };
  for (const TCase& c : {TCase{1, "013245"}, TCase{2, "013452"}}) {
    TMove moves[6];
    for (uint8_t i = 0; i < 6; ++i) moves[i] = TMove{TSquare(i), TSquare(i + 8), 0, 0};
    ApplyRedirectListOperation(moves, 6, 2, c.operation);
    std::string order;
    for (const TMove& move : moves) order += char('0' + move.m_From);
    EXPECT_EQ(order, c.order) << int(c.operation);
  }
}

TEST(ForcedMateRoot, TheLogInstanceDecidesAsTheOtherAndLogsAMateAtOnceInTwoLines) {
  TRootProblem plain(MATE_IN_ONE, 11, 3, "h1h8"), logged(MATE_IN_ONE, 11, 3, "h1h8");
  TSearchLogCapture log(logged.Root(), 7101);
  EXPECT_TRUE(plain.Run());
  EXPECT_TRUE(IsMate(logged.Root().RunFindForcedMateRoot<1>()));
  EXPECT_EQ(plain.Problem().m_tempRegister.GetCount(), logged.Problem().m_tempRegister.GetCount());
  const std::string lines = log.Take();
  EXPECT_EQ(CountLinesWith(lines, "\t"), 2) << lines;
  EXPECT_EQ(CountLinesWith(lines, "\t\t"), 0) << lines;
  EXPECT_EQ(CountLinesWith(lines, "mate"), 1) << lines;
}

TEST(ForcedMateRoot, AnEmptyRootListLeavesTheDoubtfulReasonOfTheForcedMateSearch) {
  // Only the king moves: no candidate at level 3, and at the first position
  // of the search the log writes no result line.
  TRootProblem problem("k7/8/1K6/8/8/8/8/8 w - - 0 1", 11, 3, "b6c6");
  TSearchLogCapture log(problem.Root(), 7102);
  EXPECT_FALSE(IsMate(problem.Root().RunFindForcedMateRoot<1>()));
  EXPECT_EQ(problem.Data().m_nDoubtfulReason, int32_t(SH_FINDFORCEDMATE));
  EXPECT_EQ(log.Take(), "");
}

// After White took the black queen the levels 7 to 9 first run the level-2
// search of the heuristics fallback on the root position, three plies from
// the end. The first move named, Kg7, is illegal, so only the fallback can
// prove the mate (Qe8); it runs with the level of the root and leaves it so.
TEST(ForcedMateRoot, TheDeepLevelsFallBackOnALevelTwoSearchAfterTakingTheQueen) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    std::initializer_list<const char*> line;
    bool bFallback;
    bool bProved;
  };
  constexpr const char* QUEEN_TAKEN = "6k1/1p6/6K1/8/4q3/8/8/R6Q w - - 0 1";
  const TCase cases[] = {
      {QUEEN_TAKEN, 5, {"h1e4", "b7b6"}, true, true},
      {QUEEN_TAKEN, 5, {"h1e4", "b7b6"}, false, false},  // the switch is off
      {"6k1/1p6/6K1/8/4r3/8/8/R6Q w - - 0 1", 5, {"h1e4", "b7b6"}, true, false},  // a rook taken
      // Four plies below the search root the captured queen's origin counts:
      // not after a promoted one, after one that stood there from the start.
      {"6k1/1p6/6K1/8/8/8/4p3/R6Q w - - 0 1", 7, {"a1a2", "e2e1q", "h1e1", "b7b6"}, true, false},
      {"6k1/1p6/6K1/8/8/8/4q3/R6Q w - - 0 1", 7, {"a1a2", "e2e1", "h1e1", "b7b6"}, true, true},
  };
  for (const TCase& c : cases) {
    for (const uint8_t level : {7, 8, 9}) {
      for (const int16_t quickerMate : {int16_t(-1), int16_t(5)}) {
        TSearchProblem search(c.fen, c.plies, 1);
        search.Problem().m_shLookForQuickerMateDepth = quickerMate;
        TChessboard& root = PlayVariantLine(search.Root(), c.line);
        TSearchData& data = *root.m_pSearchData;
        data.m_nFFMLevel = level;
        data.m_chVerifyHeuristics = VERIFY_HEURISTICS_NO;
        data.m_bHeuristicsFallback = c.bFallback;
        data.m_nCurrentRootMove = MakeMove("g6g7");
        EXPECT_EQ(IsMate(root.RunFindForcedMateRoot<0>()), c.bProved)
            << c.fen << " level " << int(level) << " quicker mate " << quickerMate;
        EXPECT_EQ(data.m_nFFMLevel, level);
      }
    }
  }
}

TEST(ForcedMateRoot, ALevelAboveNineHasNoRootSearch) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TRootProblem problem(MATE_IN_ONE, 3, 10, "h1h8");
  EXPECT_DEBUG_DEATH(EXPECT_FALSE((DispatchFindForcedMateRoot<VERIFY_HEURISTICS_NO, 0>(problem.Root()))),
                     "level above 9");
}

TEST(ForcedMateRootLists, ListOnlyLegalMovesOnceWithEveryLegalCheckAtTheCheckingLevels) {
  for (const char* fen : {MATE_IN_THREE, "r3k2r/pp3ppp/8/3N4/8/8/PPQ2PPP/R3K2R w KQkq - 0 1"}) {
    TSearchProblem search(fen, 7, 1);
    TChessboard& root = search.Root();
    TMove checks[MAX_SIDE_MOVES];
    const uint8_t found = root.GenerateWhiteCheckingMoves(checks);
    const uint8_t legalChecks = found ? root.FilterLegalWhiteMoves(checks, found) : 0;
    const TMove given = MakeMove("a2a3");
    auto listed = [&](int level, int form, TMove* moves) -> uint8_t {
      switch (level * 2 + (form == VERIFY_HEURISTICS_YES)) {
#define LIST_CASE(L)                                                                              \
  case 2 * L: return root.GenerateRootForcedMateCandidates<L, VERIFY_HEURISTICS_NO>(moves, given, true); \
  case 2 * L + 1: return root.GenerateRootForcedMateCandidates<L, VERIFY_HEURISTICS_YES>(moves, given, true);
        LIST_CASE(1) LIST_CASE(2) LIST_CASE(3) LIST_CASE(4) LIST_CASE(5) LIST_CASE(6) LIST_CASE(7) LIST_CASE(8)
        LIST_CASE(9)
#undef LIST_CASE
      }
      return 0;
    };
    for (int level = 1; level <= 9; ++level)
      for (int form : {VERIFY_HEURISTICS_NO, VERIFY_HEURISTICS_YES}) {
        TMove moves[CANDIDATE_LIST_SIZE];
        const uint8_t count = listed(level, form, moves);
        for (uint8_t i = 0; i < count; ++i) {
          for (uint8_t j = 0; j < i; ++j) EXPECT_FALSE(moves[i].IsSameMove(moves[j])) << fen << " " << level;
          TChessboard& child = root.CopyToNextPly();
          EXPECT_EQ(child.MakeWhiteMove(moves[i]), MM_MADE) << fen << " " << level << " " << MoveText(moves[i]);
        }
        if (level > 2) continue;
        for (uint8_t k = 0; k < legalChecks; ++k)
          EXPECT_TRUE(IsMoveAmong(moves, count, checks[k])) << fen << " " << level << " " << MoveText(checks[k]);
      }
  }
}

}  // namespace

// The mid levels' node and the temporary register, row by row through every
// cell of level 5 and the level-6 cells without fully verified heuristics:
// the answers the entry lookup takes, the plies it asks for, and the gate
// every store of the node passes.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/search_problem_support.h"
#include "search/threads/level_spawner.h"
#include "support/positions.h"

namespace {

// Every level-5 cell, and the level-6 cells of the modes NO and PARTIALLY.
const std::vector<TForcedMateCellEntry> MID_LEVELS = LevelFiveAndUnverifiedLevelSixCells();

constexpr uint16_t UNBOUNDED = 0x7ffe;
// Rh8 mates: every probe finds it, and the register's word against it is
// the only way to hear no mate.
constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";

// The node is its problem's root, eleven plies deep unless lowered; the
// logging cells write no log file.
void PrepareSearch(TChessboard& root, TSpecialHeuristics word) {
  root.m_SpecialHeuristics = word;
  root.m_HeurParams = root.ComputeHeurParams();
  root.m_pSearchData->m_bLogMoves = 0;
}

// A record that there is no mate within nine plies, or the heuristics'
// doubtful no-mate: a cell with the register probe answers 0 when the
// lookup takes the record, at the plies the node searches, min(plies left,
// 2 x moves - 1); every other call probes the mate in one and answers 1.
// The doubtful record counts only under the forced-mate heuristic and
// outside the exact pass.
TEST(MidLevelRegister, TheEntryLookupTakesANoMateAtThePliesTheNodeSearches) {
  enum class TRecord { NoMate, DoubtfulNoMate };
  struct TCase {
    const char* name;
    TRecord record;
    uint16_t plies, whiteMoves;
    uint8_t pass;
    TSpecialHeuristics word;
    bool bTaken;
  };
  constexpr TSpecialHeuristics FFM = SH_FINDFORCEDMATE;
  const TCase cases[] = {
      {"no mate, five moves: nine plies", TRecord::NoMate, 11, 5, 1, FFM, true},
      {"no mate, six moves: eleven plies", TRecord::NoMate, 11, 6, 1, FFM, false},
      {"no mate, nine plies left", TRecord::NoMate, 9, UNBOUNDED, 1, FFM, true},
      {"no mate, eleven plies left", TRecord::NoMate, 11, UNBOUNDED, 1, FFM, false},
      {"no mate, without the forced-mate heuristic", TRecord::NoMate, 11, 5, 1, SH_ZUGZWANGTRIANGLES, true},
      {"no mate, in the exact pass", TRecord::NoMate, 11, 5, 2, FFM, true},
      {"doubtful", TRecord::DoubtfulNoMate, 11, 5, 1, FFM, true},
      {"doubtful, in the exact pass", TRecord::DoubtfulNoMate, 11, 5, 2, FFM, false},
      {"doubtful, without the forced-mate heuristic", TRecord::DoubtfulNoMate, 11, 5, 1, SH_ZUGZWANGTRIANGLES,
       false},
  };
  for (const TForcedMateCellEntry& row : MID_LEVELS) {
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(MATE_IN_ONE, 11, c.pass);
      TChessboard& node = problem.Root();
      PrepareSearch(node, c.word);
      if (c.record == TRecord::NoMate)
        problem.Problem().m_tempRegister.Insert(9, node, false);
      else
        node.StoreDoubtfulNoMateInTempRegister(9);
      node.m_nMoves = c.plies;  // lowered only: the child slots stay free
      const bool bAnswered = row.m_Cell.m_bProbe && c.bTaken;
      EXPECT_EQ(row(node, c.whiteMoves), bAnswered ? RESULT_NO_MATE : RESULT_MATE) << name;
    }
  }
}

// Every mate the node stores itself, its probe's (within the probe's seven
// plies) and its loop's (within the nine plies of five moves, Rh8 the one
// move of a level's shared list, the quicker-mate form with depth 0 probing
// nothing), waits for the gate: nothing goes in while the scheduler has
// cancelled the thread's jobs or the thread itself, nor under a redirect or
// stop meant for the thread or for every thread. A stop of another worker
// leaves the gate open. The loop's head serves a redirect of a ply below the
// node (it puts the saved state back and searches on): only the probe's
// store meets that redirect.
TEST(MidLevelRegister, EveryStoreOfTheNodeWaitsForTheGate) {
  enum class TGate { Open, SchedulerStops, SchedulerCancel, RedirectOfThread, StopOfAll, StopOfAnother };
  struct TCase {
    const char* name;
    TGate gate;
    bool bOpen, bOpenAfterLoopHead;
  };
  const TCase cases[] = {
      {"open", TGate::Open, true, true},
      {"a cancelled job", TGate::SchedulerStops, false, false},
      {"a cancelled thread", TGate::SchedulerCancel, false, false},
      {"a redirect of the thread", TGate::RedirectOfThread, false, true},
      {"a stop of all", TGate::StopOfAll, false, false},
      {"a stop of another worker", TGate::StopOfAnother, true, true},
  };
  for (const TForcedMateCellEntry& row : MID_LEVELS) {
    const bool bLoop = row.m_Cell.m_nDepth == FFM_DEPTH_QUICKER_MATE;
    const uint16_t stored = bLoop ? 9 : 7;
    for (const TCase& c : cases) {
      const std::string name = std::string(c.name) + ", " + ForcedMateCellName(row.m_Cell);
      TCellProblem problem(MATE_IN_ONE, 11, 1);
      TProblem& owner = problem.Problem();
      TChessboard& node = problem.Root();
      TSearchData& data = *node.m_pSearchData;
      PrepareSearch(node, SH_FINDFORCEDMATE);
      TSharedMoveList shared;
      if (bLoop) {
        owner.m_shLookForQuickerMateDepth = 0;
        shared.m_nCount = 1;
        shared.m_aMoves[0] = MakeMove("h1h8");
        data.m_nRootListMode = 3;
        data.m_pSharedMoveList = &shared;
      }
      switch (c.gate) {
        case TGate::Open: break;
        case TGate::SchedulerStops: data.m_nSchedulerStops = 1; break;
        case TGate::SchedulerCancel: data.m_nSchedulerState = 2; break;
        case TGate::RedirectOfThread: ASSERT_TRUE(owner.SetSolvingState(SOLVING_REDIRECT, data.m_shWorkerId)); break;
        case TGate::StopOfAll: ASSERT_TRUE(owner.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL)); break;
        case TGate::StopOfAnother:
          ASSERT_TRUE(owner.SetSolvingState(SOLVING_STOP, int16_t(data.m_shWorkerId + 7)));
          break;
      }
      const int8_t result = row(node, 5);
      if (c.bOpen) {
        EXPECT_EQ(result, RESULT_MATE) << name;
      }
      data.m_nSchedulerStops = 0;
      data.m_nSchedulerState = 0;
      {
        // A stop holds against SetSolvingState: the lookup runs in a running solve.
        std::lock_guard lock(owner.m_spinSolvingState);
        owner.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
      }
      const bool bStored = row.m_Cell.m_bProbe && (bLoop ? c.bOpenAfterLoopHead : c.bOpen);
      EXPECT_EQ(node.LookupInTempRegister(stored, stored), bStored ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
    }
  }
}

}  // namespace

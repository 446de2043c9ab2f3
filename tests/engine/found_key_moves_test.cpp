/*
 * Checks how found key moves are recorded and when they stop a solve, and also how move lists are
 * compared and parsed and how the stipulation and thread count are kept. A slot object borrows one
 * record from a shared pool and returns it when destroyed, so scope decides when a record is free
 * again. Adding a key to a problem that holds such a record updates both the problem's own list
 * and the record.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "board/types.h"
#include "engine/run_state.h"
#include "engine/threads/position_tests.h"
#include "problems/problem.h"
#include "search/threads/pass_driver.h"
#include "support/positions.h"

TEST(FoundKeyMovesPool, FifthHolderGetsNoneUntilOneIsGivenBack) {
  TFoundKeyMovesPool pool;
  TFoundKeyMoves* slots[5] = {};
  std::vector<std::unique_ptr<TFoundKeyMovesSlot>> holders;
  // Holders 0 to 3 use up the four records; the fifth Acquire leaves its pointer null and the
  // count in use at 4.
  for (auto& slot : slots) {
    holders.push_back(std::make_unique<TFoundKeyMovesSlot>(pool));
    holders.back()->Acquire(&slot);
  }
  EXPECT_EQ(slots[4], nullptr);
  EXPECT_EQ(pool.m_nInUse.load(), 4);

  // The record is made non-empty first, so the later count of 0 proves that it is cleared between
  // holders.
  slots[1]->Append(MakeMove("e2e4"));
  // Saved before the reset, because destroying the holder nulls slots[1].
  TFoundKeyMoves* released = slots[1];
  holders[1].reset();
  EXPECT_EQ(slots[1], nullptr);  // the problem no longer points at it

  TFoundKeyMoves* next = nullptr;
  TFoundKeyMovesSlot again(pool);
  EXPECT_TRUE(again.Acquire(&next));
  EXPECT_EQ(next, released);
  EXPECT_EQ(next->m_nCount.load(), 0);  // handed out empty
  EXPECT_FALSE(next->Contains(MakeMove("e2e4")));
}

TEST(FoundKeyMovesPool, HoldersOfManyThreadsNeverShareARecord) {
  TFoundKeyMovesPool pool;
  std::atomic<int> overlaps{0};
  std::atomic<uint8_t> owners[TFoundKeyMovesPool::SLOTS] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        TFoundKeyMoves* record = nullptr;
        TFoundKeyMovesSlot slot(pool);
        // Eight threads compete for fewer records, so failing to get one is normal here and the
        // round is skipped.
        if (!slot.Acquire(&record)) continue;
        auto& owner = owners[record - pool.m_aRecords];
        // The exchange returns the earlier mark: 1 means another thread holds the same record at
        // this moment.
        if (owner.exchange(1) != 0) ++overlaps;
        // Cleared while the slot still holds the record; after its release, this could wipe the
        // next holder's mark.
        owner = 0;
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(pool.m_nInUse.load(), 0);
}

TEST(MoveLists, SameMovesInAnyOrder) {
  auto list = [](std::vector<const char*> moves) {
    TMoveList result;
    for (const char* move : moves) result.push_back(MakeMove(move));
    return result;
  };
  EXPECT_TRUE(TMoveList::SameMovesAnyOrder(list({"e2e4", "d2d4"}), list({"d2d4", "e2e4"})));
  EXPECT_FALSE(TMoveList::SameMovesAnyOrder(list({"e2e4"}), list({"e2e4", "d2d4"})));
  EXPECT_TRUE(TMoveList::SameMovesAnyOrder(list({}), list({})));
  EXPECT_FALSE(TMoveList::SameMovesAnyOrder(list({"e7e8q"}), list({"e7e8n"})));
  // Equal lengths and a one-way lookup would pass here, so d2d4 must be looked up in the first
  // list too.
  EXPECT_FALSE(TMoveList::SameMovesAnyOrder(list({"e2e4", "e2e4"}), list({"e2e4", "d2d4"})));
  EXPECT_TRUE(TMoveList::SameMovesAnyOrder(list({"e2e4", "d2d4", "e2e4"}), list({"d2d4", "e2e4"})));
  // Priority is not part of a move's identity, so differing values still compare equal.
  TMove marked = MakeMove("e2e4");
  marked.m_Priority = 9;
  EXPECT_TRUE(TMoveList::SameMovesAnyOrder(list({"e2e4"}), TMoveList{{marked}}));
}

TEST(SolutionKeyMoves, DuplicatesIgnoredRecordPublishedStopOnDual) {
  TProblem problem;
  TFoundKeyMovesPool pool;
  // Declared after the problem and the pool, so it is destroyed first, while the pointer it nulls
  // still exists.
  TFoundKeyMovesSlot slot(pool);
  slot.Acquire(&problem.m_pFoundKeyMoves);
  problem.m_nOptions = ProblemOption::StopOnDual;

  problem.AddSolutionKeyMove(MakeMove("d1b3"));
  problem.AddSolutionKeyMove(MakeMove("d1b3"));
  EXPECT_EQ(problem.m_vKeyMovesFound.size(), 1u);
  EXPECT_TRUE(problem.m_pFoundKeyMoves->Contains(MakeMove("d1b3")));
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN);

  // A second, different key is a dual; the repeated d1b3 above was not, so the run went on.
  problem.AddSolutionKeyMove(MakeMove("d1h5"));
  EXPECT_EQ(problem.m_pFoundKeyMoves->m_nCount.load(), 2);
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
}

TEST(SolutionKeyMoves, StopOnThreeAndFourSolutions) {
  for (const auto& [option, keys] : {std::pair{ProblemOption::StopOn3Sol, 3}, {ProblemOption::StopOn4Sol, 4}}) {
    TProblem problem;
    problem.m_nOptions = option;
    const char* moves[] = {"a2a3", "b2b3", "c2c3", "d2d3"};
    for (int i = 0; i < keys; ++i) {
      // Checked before each add: with StopOn3Sol the run continues at 0, 1 and 2 keys and stops
      // after the third.
      EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN) << option << " " << i;
      problem.AddSolutionKeyMove(MakeMove(moves[i]));
    }
    EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_STOP) << option;
  }
}

TEST(Stipulation, ClampedAndCarriedToTheStartPosition) {
  TProblem problem;
  problem.SetMoves(1);
  problem.AddMovesToStipulation(-1);
  EXPECT_EQ(problem.m_nPlies, 1);
  // A move is two plies: 595 + 20 is cut to 599, then 599 - 6 gives 593.
  problem.m_nPlies = 595;
  problem.AddMovesToStipulation(10);
  EXPECT_EQ(problem.m_nPlies, 599);
  problem.AddMovesToStipulation(-3);
  EXPECT_EQ(problem.m_nPlies, 593);
  EXPECT_EQ(problem.m_nPliesAsRead, 593);
  EXPECT_EQ(problem.m_pStartChessboard->m_nMoves, 593);
  EXPECT_EQ(problem.m_pStartChessboard->m_nRootMoves, 593);
}

TEST(Stipulation, PreviousThreadCountOfAMultithreadedStart) {
  TProblem problem;
  problem.m_nRequestedThreads = 1;
  problem.SetThreadCount(1);
  EXPECT_EQ(problem.GetPreviousThreadCount(), 0u);
  problem.SetThreadCount(4);
  problem.GetMultithreadedRoot()->SetThreadCount(6);
  EXPECT_EQ(problem.GetPreviousThreadCount(), 4u);
}

TEST(MoveLists, ParsesWhiteMovesSeparatedByBlanks) {
  // Runs of blanks and tabs yield no empty entries, and the repeated Bd1-b3 counts, hence five.
  const TMoveList moves = ParseWhiteMoveList("  Bd1-b3\tBd1-h5  e7-e8Q 0-0 Bd1-b3 ");
  ASSERT_EQ(moves.size(), 5u);
  EXPECT_TRUE(moves[2].IsSameMove(MakeMove("e7e8q")));
  EXPECT_TRUE(moves[3].IsSameMove(MakeMove("e1g1")));
  EXPECT_EQ(ParseWhiteMoveList("Bd1-b3 Bd1-b3", true).size(), 1u);
  EXPECT_TRUE(ParseWhiteMoveList("   ").empty());
  // One unreadable move rejects the whole text, even after a valid one.
  EXPECT_THROW(ParseWhiteMoveList("Bd1-b3 Bz9"), ChessException);
}

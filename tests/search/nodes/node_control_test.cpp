#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/search_problem_support.h"

namespace {

// A node with nine plies left in a thread with worker id 3; the redirect
// saved the state "run, every thread".
class RedirectBelow : public ::testing::Test {
 protected:
  RedirectBelow() : m_Search("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 9) {
    Node().m_pSearchData->m_shWorkerId = 3;
    Problem().m_nRedirectSavedState = SOLVING_RUN;
    Problem().m_shRedirectSavedOwner = SOLVING_OWNER_ALL;
  }
  TChessboard& Node() { return m_Search.Root(); }
  TProblem& Problem() { return m_Search.Problem(); }
  void Redirect(int16_t owner, int16_t bound) {
    Problem().m_shRedirectMoves = bound;
    std::lock_guard lock(Problem().m_spinSolvingState);
    Problem().StoreSolvingStateLocked(SOLVING_REDIRECT, owner);
  }

  TSearchProblem m_Search;
};

TEST_F(RedirectBelow, GivesTheSavedStateBackOnlyForAPendingRedirectOfTheThreadBelowTheNode) {
  const int16_t nextLevelWorker = int16_t(Node().GetNextLevelFirstWorkerId(-1));
  ASSERT_GT(nextLevelWorker, 3);
  struct Case {
    int16_t owner, bound;
    bool bRestored;
  } cases[] = {
      {SOLVING_OWNER_ALL, 7, true},
      {3, 7, true},
      {nextLevelWorker, 7, true},      // served by a worker of the level below
      {2, 7, false},                   // another thread's
      {SOLVING_OWNER_ALL, 9, false},   // served at this node, not below it
      {SOLVING_OWNER_ALL, 11, false},  // above it
  };
  for (const Case& c : cases) {
    Redirect(c.owner, c.bound);
    RestoreStateAfterRedirectBelow(Node());
    const TSolvingState expected =
        c.bRestored ? TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL} : TSolvingState{SOLVING_REDIRECT, c.owner};
    EXPECT_EQ(Problem().GetSolvingState(), expected) << c.owner << " " << c.bound;
  }
}

TEST_F(RedirectBelow, AStopSetWhileTheThreadWaitsForTheSpinFlagStands) {
  Redirect(SOLVING_OWNER_ALL, 7);
  {
    // The thread sees the redirect and waits for the flag, which the stop
    // takes first.
    std::unique_lock lock(Problem().m_spinSolvingState);
    std::thread thread([&] { RestoreStateAfterRedirectBelow(Node()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Problem().StoreSolvingStateLocked(SOLVING_STOP, SOLVING_OWNER_ALL);
    lock.unlock();
    thread.join();
  }
  EXPECT_EQ(Problem().GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
}

// At the redirect's own depth the loop reorders its list and goes on: mode
// 2 puts the move whose search was cut short (the one before the index) at
// the end of the list, mode 1 swaps it with the next; the saved state comes
// back. Above that depth the redirect answers for the node.
TEST_F(RedirectBelow, TheOwnMoveLoopReordersAtTheRedirectsDepth) {
  struct Case {
    uint8_t mode;
    int16_t bound;
    TOwnMoveLoopControl control;
    uint8_t index;
    std::vector<int> order;
    uint8_t start = 3;  // the index the loop comes to
  } cases[] = {
      {2, 6, TOwnMoveLoopControl::Search, 2, {0, 1, 3, 4, 5, 2}},
      {1, 9, TOwnMoveLoopControl::Search, 2, {0, 1, 3, 2, 4, 5}},
      {0, 9, TOwnMoveLoopControl::Search, 3, {0, 1, 2, 3, 4, 5}},
      {2, 10, TOwnMoveLoopControl::RedirectBelow, 3, {0, 1, 2, 3, 4, 5}},
      {2, 11, TOwnMoveLoopControl::Stop, 3, {0, 1, 2, 3, 4, 5}},
      // At the first move nothing was cut short: the list stays as it is.
      {2, 9, TOwnMoveLoopControl::Search, 0, {0, 1, 2, 3, 4, 5}, 0},
      {1, 9, TOwnMoveLoopControl::Search, 0, {0, 1, 2, 3, 4, 5}, 0},
  };
  for (const Case& c : cases) {
    TMove moves[6];
    for (int i = 0; i < 6; ++i) moves[i] = TMove{uint8_t(i), uint8_t(i + 8), 0, 0};
    Problem().m_nRedirectParam = c.mode;
    Redirect(SOLVING_OWNER_ALL, c.bound);
    uint8_t index = c.start;
    EXPECT_EQ(ControlOwnMoveLoop(Node(), moves, 6, index), c.control) << int(c.mode) << " " << c.bound;
    EXPECT_EQ(index, c.index) << int(c.mode) << " " << c.bound;
    std::vector<int> order;
    for (const TMove& move : moves) order.push_back(move.m_From);
    EXPECT_EQ(order, c.order) << int(c.mode) << " " << c.bound;
    if (c.control == TOwnMoveLoopControl::Search) {
      EXPECT_EQ(Problem().GetSolvingState(), (TSolvingState{SOLVING_RUN, SOLVING_OWNER_ALL}));
    }
  }
}

}  // namespace

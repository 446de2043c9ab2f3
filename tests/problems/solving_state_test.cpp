#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "problems/problem.h"

namespace {

struct TStateCase {
  TSolvingState before;
  bool bRaise;  // RaiseSolvingState, else SetSolvingState
  TSolvingState request;
  bool bExpected;
  TSolvingState after;
};

class SolvingStateTable : public ::testing::TestWithParam<TStateCase> {};

TEST_P(SolvingStateTable, SetterAnswersAndLeavesTheState) {
  const TStateCase& c = GetParam();
  TProblem problem;
  problem.StoreSolvingStateLocked(c.before.m_nState, c.before.m_shOwner);
  const bool bChanged = c.bRaise ? problem.RaiseSolvingState(c.request.m_nState, c.request.m_shOwner)
                                 : problem.SetSolvingState(c.request.m_nState, c.request.m_shOwner);
  EXPECT_EQ(bChanged, c.bExpected);
  EXPECT_EQ(problem.GetSolvingState(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Protocol, SolvingStateTable,
    ::testing::Values(
        // A group's stop never replaces a stop for all; the reverse is allowed.
        TStateCase{{3, -1}, true, {3, 5}, false, {3, -1}}, TStateCase{{3, 5}, true, {3, -1}, true, {3, -1}},
        TStateCase{{3, 5}, true, {3, 5}, true, {3, 5}}, TStateCase{{3, 5}, true, {3, 6}, false, {3, 5}},
        // Raising never lowers.
        TStateCase{{2, -1}, true, {1, -1}, false, {2, -1}}, TStateCase{{1, 4}, true, {3, 4}, true, {3, 4}},
        // Setting never overwrites a pending stop, and may lower anything else.
        TStateCase{{3, -1}, false, {0, -1}, false, {3, -1}}, TStateCase{{3, 7}, false, {1, -1}, false, {3, 7}},
        TStateCase{{2, 3}, false, {0, -1}, true, {0, -1}}, TStateCase{{0, -1}, false, {1, 9}, true, {1, 9}}));

TEST(SolvingState, StopAllSolvingOverwritesAnyState) {
  TProblem problem;
  problem.StoreSolvingStateLocked(SOLVING_STOP, 12);
  problem.StopAllSolving();
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
}

// Writers change the state through all three setters, each writing owners
// that encode the state they go with; readers must never see a state with
// another state's owner.
TEST(SolvingState, ConcurrentWritersNeverTearStateAndOwner) {
  TProblem problem;
  constexpr int WRITERS = 4;
  constexpr int ROUNDS = 20000;
  std::atomic<bool> bDone{false};
  std::atomic<int> torn{0};

  auto consistent = [](TSolvingState s) {
    if (s.m_shOwner == SOLVING_OWNER_ALL) return s.m_nState == SOLVING_STOP || s.m_nState == SOLVING_RUN;
    return s.m_shOwner / 1000 == s.m_nState;
  };
  std::vector<std::thread> threads;
  for (int r = 0; r < 2; ++r)
    threads.emplace_back([&] {
      while (!bDone.load())
        if (!consistent(problem.GetSolvingState())) ++torn;
    });
  std::vector<std::thread> writers;
  for (int w = 0; w < WRITERS; ++w)
    writers.emplace_back([&, w] {
      for (int i = 0; i < ROUNDS; ++i) {
        const uint8_t state = static_cast<uint8_t>(i % 3);
        problem.SetSolvingState(state, static_cast<int16_t>(state * 1000 + w));
        problem.RaiseSolvingState(state, static_cast<int16_t>(state * 1000 + w));
        if (i == ROUNDS / 2 && w == 0) problem.RaiseSolvingState(SOLVING_STOP, 3000);
        if (i % 1000 == 999 && problem.GetSolvingState().m_nState == SOLVING_STOP) {
          // The stop of a group ends when its worker finishes.
          std::lock_guard guard(problem.m_spinSolvingState);
          if (problem.GetSolvingState().m_shOwner != SOLVING_OWNER_ALL)
            problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
        }
      }
    });
  for (std::thread& writer : writers) writer.join();
  problem.StopAllSolving();
  EXPECT_FALSE(problem.SetSolvingState(SOLVING_RUN, SOLVING_OWNER_ALL));
  bDone = true;
  for (std::thread& reader : threads) reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
}

// Safe mode is switched on by whichever search thread meets a rule that asks
// for it, while the other threads of the pass read it at every node (the
// thread sanitizer watches this one).
TEST(SafeMode, SetByOneSearchThreadWhileTheOthersReadIt) {
  TProblem problem;
  problem.m_bSafeMode = 0;
  std::atomic<int> seen{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!problem.m_bSafeMode) std::this_thread::yield();
      ++seen;
    });
  std::thread writer([&] { problem.m_bSafeMode = 1; });
  writer.join();
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(seen.load(), 3);
}

}  // namespace

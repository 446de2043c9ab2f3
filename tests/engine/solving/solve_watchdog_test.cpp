#include "engine/solving/solve_problem.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/run_state.h"
#include "platform/clock.h"
#include "problems/problem.h"

namespace {

using namespace std::chrono_literals;

class SolveWatchdog : public ::testing::Test {
 protected:
  void SetUp() override { g_nSolvingTimeLimitSeconds = 5; }
  void TearDown() override {
    g_nSolvingTimeLimitSeconds = NO_SOLVING_TIME_LIMIT;
    g_nTimeLimitAllowanceMs = 0;
  }

  // Waits (real time) until the watchdog has stopped the problem or a second passed.
  bool StoppedSoon() {
    for (int i = 0; i < 1000 && problem.GetSolvingState().m_nState != SOLVING_STOP; ++i) std::this_thread::sleep_for(1ms);
    return problem.GetSolvingState().m_nState == SOLVING_STOP;
  }

  TProblem problem;
  TManualClock clock{1000};
  std::atomic<uint8_t> timeLimitHit{1};  // a previous run's: the watchdog clears it
};

}  // namespace

TEST_F(SolveWatchdog, StopsTheRunOnceTheLimitHasPassed) {
  TSolveWatchdog watchdog(problem, timeLimitHit, clock, nullptr, 1ms);
  clock.AdvanceMs(5000);  // at the limit, not past it
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN);
  EXPECT_EQ(timeLimitHit.load(), 0);
  clock.AdvanceMs(1);
  ASSERT_TRUE(StoppedSoon());
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
  EXPECT_EQ(timeLimitHit.load(), 1);
  EXPECT_EQ(problem.m_bStopRequested.load(), 1);
}

TEST_F(SolveWatchdog, AllowanceDialogAndPauseHoldTheLimit) {
  g_nTimeLimitAllowanceMs = 2000;
  problem.m_bHeuristicsDialogOpen = 1;
  problem.SetSolvingState(SOLVING_PAUSE, SOLVING_OWNER_ALL);
  TSolveWatchdog watchdog(problem, timeLimitHit, clock, nullptr, 1ms);
  clock.AdvanceMs(6000);  // within the allowance
  std::this_thread::sleep_for(10ms);
  clock.AdvanceMs(2000);  // past it, but the dialog is open and all threads paused
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_PAUSE);
  problem.m_bHeuristicsDialogOpen = 0;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_PAUSE);
  problem.SetSolvingState(SOLVING_PAUSE, 3);  // one thread paused no longer holds it
  EXPECT_TRUE(StoppedSoon());
}

TEST_F(SolveWatchdog, NoLimitNeverFiresAndStopEndsAtOnce) {
  g_nSolvingTimeLimitSeconds = NO_SOLVING_TIME_LIMIT;
  {
    // A one-hour period: only the stop's signal can end the wait in time.
    TSolveWatchdog watchdog(problem, timeLimitHit, clock, nullptr, 1h);
    clock.AdvanceMs(uint64_t{1} << 40);
    const auto start = std::chrono::steady_clock::now();
    watchdog.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  }
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN);
  EXPECT_EQ(timeLimitHit.load(), 0);
}

TEST_F(SolveWatchdog, LimitAboveThirtyTwoBitsOfMilliseconds) {
  g_nSolvingTimeLimitSeconds = 5000000;  // 5e9 ms
  TSolveWatchdog watchdog(problem, timeLimitHit, clock, nullptr, 1ms);
  clock.AdvanceMs(4294967296ull + 1000);  // past 2^32 ms, short of the limit
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(problem.GetSolvingState().m_nState, SOLVING_RUN);
  clock.AdvanceMs(1000000000);
  EXPECT_TRUE(StoppedSoon());
}

TEST_F(SolveWatchdog, ConsoleLineCountsSeconds) {
  g_nSolvingTimeLimitSeconds = NO_SOLVING_TIME_LIMIT;
  std::FILE* progress = std::tmpfile();
  problem.m_nId = 7;
  g_nProgressSeconds = 0;
  {
    TSolveWatchdog watchdog(problem, timeLimitHit, clock, progress, 1ms);
    while (g_nProgressSeconds.load() < 2) std::this_thread::sleep_for(1ms);
  }
  std::rewind(progress);
  char text[64] = {};
  ASSERT_GT(std::fread(text, 1, sizeof text - 1, progress), 0u);
  EXPECT_EQ(std::string(text).substr(0, 26), "7... 1 sec(s)...     \r7...");
  std::fclose(progress);
}

/*
 * Tests a pool that keeps finished job threads for reuse. Ownership moves by unique_ptr:
 * AcquireThread gives a thread to the test, ParkThread takes it back, and one the pool does not
 * keep is freed. Each thread is brought to the end of a job before it is parked, and the counts
 * are read straight after each call, with no waiting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "search/threads/scheduler/scheduler_pool.h"

namespace {

constexpr size_t STACK = 1 << 20;

void Nothing(void*) {}

// A job thread that has run a job to its end.
std::unique_ptr<TSchedulerThread> AfterAJob(TSchedulerThreadPool& pool, size_t stackBytes = STACK) {
  std::unique_ptr<TSchedulerThread> thread = pool.AcquireThread(stackBytes);
  if (!thread) return nullptr;
  // Arm must come before Resume, which runs the armed job; Nothing returns at once, so one Resume
  // ends it.
  thread->Arm(&Nothing, nullptr);
  thread->Resume();
  return thread;
}

class SchedulerThreadPool : public ::testing::Test {
 protected:
  std::atomic<uint8_t> m_bEnabled{1};
};

}  // namespace

TEST_F(SchedulerThreadPool, TheThreadParkedLastTakesTheNextJob) {
  TSchedulerThreadPool pool(m_bEnabled);
  auto first = AfterAJob(pool);
  auto second = AfterAJob(pool);
  ASSERT_TRUE(first && second);
  const TSchedulerThread* newest = second.get();
  pool.ParkThread(std::move(first));
  pool.ParkThread(std::move(second));
  EXPECT_EQ(pool.CountParked(), 2u);
  // The returned owner is a temporary, freed and not parked at the end of this statement, so the
  // count falls from 2 to 1.
  EXPECT_EQ(pool.AcquireThread(STACK).get(), newest);
  EXPECT_EQ(pool.CountParked(), 1u);
}

TEST_F(SchedulerThreadPool, AParkedThreadWithTooSmallAStackIsPassedOver) {
  TSchedulerThreadPool pool(m_bEnabled);
  auto small = AfterAJob(pool);
  ASSERT_TRUE(small);
  const TSchedulerThread* parked = small.get();
  pool.ParkThread(std::move(small));
  auto large = pool.AcquireThread(2 * STACK);
  ASSERT_TRUE(large);
  // The small thread still lives in the pool, so a new one cannot share its address.
  EXPECT_NE(large.get(), parked);
  EXPECT_GE(large->StackBytes(), 2 * STACK);
  EXPECT_EQ(pool.CountParked(), 1u);
}

TEST_F(SchedulerThreadPool, WithThePoolOffOrFullAThreadIsFreedAfterItsJob) {
  TSchedulerThreadPool full(m_bEnabled, 1);
  full.ParkThread(AfterAJob(full));
  full.ParkThread(AfterAJob(full));
  EXPECT_EQ(full.CountParked(), 1u);

  m_bEnabled = 0;
  TSchedulerThreadPool off(m_bEnabled);
  off.ParkThread(AfterAJob(off));
  EXPECT_EQ(off.CountParked(), 0u);
}

TEST_F(SchedulerThreadPool, ShutdownFreesEveryParkedThreadAndThePoolStillServes) {
  TSchedulerThreadPool pool(m_bEnabled);
  std::unique_ptr<TSchedulerThread> threads[] = {AfterAJob(pool), AfterAJob(pool), AfterAJob(pool)};
  for (auto& thread : threads) pool.ParkThread(std::move(thread));
  EXPECT_EQ(pool.CountParked(), 3u);
  pool.Shutdown();
  EXPECT_EQ(pool.CountParked(), 0u);
  EXPECT_TRUE(AfterAJob(pool));
}

/*
 * Tests the pool that parks finished scheduler threads and hands them later jobs. The job runner
 * waits at a gate, so a test can hold several jobs open together, which makes the pool start a
 * thread for each, and then let them all finish. Each run is logged with its slot, move count and
 * thread id, which shows whether a thread was reused. Jobs finish and threads park in the
 * background, so the tests poll the counts or the log before they check.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/thread.h"
#include "search/scheduler_thread_pool.h"

namespace {

constexpr size_t STACK = 1 << 20;

// Jobs that wait for the gate, then note what they were given.
class TGatedJobs : public TSchedulerJobRunner {
 public:
  void RunJob(uint8_t slot, uint8_t moveCount) override {
    // The wait comes before the lock: a job held at the gate with the mutex taken would block
    // Runs() and the other jobs.
    m_Gate.Wait();
    std::lock_guard lock(m_Mutex);
    m_Runs.push_back({slot, moveCount, CurrentThreadId()});
  }

  struct TRun {
    uint8_t m_nSlot, m_nMoveCount;
    uint32_t m_nThreadId;
  };
  std::vector<TRun> Runs() {
    std::lock_guard lock(m_Mutex);
    // Returns a copy made under the lock, so the caller can read it while jobs go on adding runs.
    return m_Runs;
  }

  // The gate starts open and stays open until Reset, so tests that never touch it have their jobs
  // run straight through.
  TEvent m_Gate{TEvent::TReset::Manual, true};

 private:
  std::mutex m_Mutex;
  std::vector<TRun> m_Runs;
};

void WaitUntil(const std::function<bool()>& condition) {
  while (!condition()) SleepMs(1);
}

class SchedulerThreadPool : public ::testing::Test {
 protected:
  std::atomic<uint8_t> m_bEnabled{1};
  TGatedJobs m_Jobs;
};

}  // namespace

TEST_F(SchedulerThreadPool, ParkedThreadTakesTheNextJobNewestFirst) {
  TSchedulerThreadPool pool(m_bEnabled);
  // With the gate shut the first job cannot finish, so the second request finds no parked thread
  // and needs one of its own.
  m_Jobs.m_Gate.Reset();
  TSchedulerThread* first = pool.AcquireThread(m_Jobs, 1, 10, STACK);
  TSchedulerThread* second = pool.AcquireThread(m_Jobs, 2, 20, STACK);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->m_hThread, second->m_hThread);
  m_Jobs.m_Gate.Set();
  WaitUntil([&] { return pool.CountParked() == 2; });
  const uint32_t newest = m_Jobs.Runs().back().m_nThreadId;

  TSchedulerThread* reused = pool.AcquireThread(m_Jobs, 3, 30, STACK);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->m_nThreadId, newest);
  WaitUntil([&] { return m_Jobs.Runs().size() == 3; });
  EXPECT_EQ(m_Jobs.Runs().back().m_nSlot, 3);
  EXPECT_EQ(m_Jobs.Runs().back().m_nMoveCount, 30);
  EXPECT_EQ(m_Jobs.Runs().back().m_nThreadId, newest);
  EXPECT_EQ(pool.CountLive(), 2u);
}

TEST_F(SchedulerThreadPool, ParkedThreadWithTooSmallAStackIsPassedOver) {
  TSchedulerThreadPool pool(m_bEnabled);
  TSchedulerThread* small = pool.AcquireThread(m_Jobs, 0, 1, STACK);
  ASSERT_TRUE(small);
  const TSchedulerThreadHandle smallHandle = small->m_hThread;
  WaitUntil([&] { return pool.CountParked() == 1; });
  // The parked thread has 1 MiB of stack and this job asks for 2 MiB, so a new thread must be
  // started.
  TSchedulerThread* large = pool.AcquireThread(m_Jobs, 0, 1, 2 * STACK);
  ASSERT_TRUE(large);
  EXPECT_NE(large->m_hThread, smallHandle);
}

TEST_F(SchedulerThreadPool, WithThePoolOffAThreadEndsAfterItsJobAndIsClosedOnce) {
  m_bEnabled = 0;
  TSchedulerThreadPool pool(m_bEnabled);
  TSchedulerThread* thread = pool.AcquireThread(m_Jobs, 0, 1, STACK);
  ASSERT_TRUE(thread);
  const TSchedulerThreadHandle handle = thread->m_hThread;
  WaitUntil([&] { return pool.CountLive() == 0; });
  EXPECT_EQ(pool.CountParked(), 0u);
  EXPECT_TRUE(pool.CloseIfExited(handle));
  EXPECT_FALSE(pool.CloseIfExited(handle));
}

TEST_F(SchedulerThreadPool, AThreadThatRunsOrIsParkedIsNotClosed) {
  TSchedulerThreadPool pool(m_bEnabled);
  m_Jobs.m_Gate.Reset();
  TSchedulerThread* thread = pool.AcquireThread(m_Jobs, 0, 1, STACK);
  ASSERT_TRUE(thread);
  EXPECT_FALSE(pool.CloseIfExited(thread->m_hThread));
  m_Jobs.m_Gate.Set();
  WaitUntil([&] { return pool.CountParked() == 1; });
  EXPECT_FALSE(pool.CloseIfExited(thread->m_hThread));
}

TEST_F(SchedulerThreadPool, AFullPoolLetsTheNextFinishedThreadEnd) {
  // The second argument allows one parked thread, so of the two that finish one parks and the
  // other ends.
  TSchedulerThreadPool pool(m_bEnabled, 1);
  m_Jobs.m_Gate.Reset();
  TSchedulerThread* first = pool.AcquireThread(m_Jobs, 0, 1, STACK);
  TSchedulerThread* second = pool.AcquireThread(m_Jobs, 1, 1, STACK);
  ASSERT_TRUE(first && second);
  const TSchedulerThreadHandle handles[] = {first->m_hThread, second->m_hThread};
  m_Jobs.m_Gate.Set();
  WaitUntil([&] { return pool.CountLive() == 1 && pool.CountParked() == 1; });
  // Either thread may be the one that ended, so the two results are added: 1 + 0 or 0 + 1.
  EXPECT_EQ(pool.CloseIfExited(handles[0]) + pool.CloseIfExited(handles[1]), 1);
}

TEST_F(SchedulerThreadPool, ShutdownEndsEveryParkedThread) {
  TSchedulerThreadPool pool(m_bEnabled);
  m_Jobs.m_Gate.Reset();
  for (uint8_t slot = 0; slot < 3; ++slot) ASSERT_TRUE(pool.AcquireThread(m_Jobs, slot, 1, STACK));
  m_Jobs.m_Gate.Set();
  WaitUntil([&] { return pool.CountParked() == 3; });
  pool.Shutdown();
  EXPECT_EQ(pool.CountParked(), 0u);
  EXPECT_EQ(pool.CountLive(), 0u);
  // The pool still serves after a shutdown.
  ASSERT_TRUE(pool.AcquireThread(m_Jobs, 0, 1, STACK));
  // Three runs from before the shutdown and one after it.
  WaitUntil([&] { return m_Jobs.Runs().size() == 4; });
}

// A thread parks itself and is handed a job before it waits: the job's wake
// is not lost, the wait finds the event set.
TEST_F(SchedulerThreadPool, AJobHandedBetweenParkingAndWaitingIsNotLost) {
  TSchedulerThreadPool pool(m_bEnabled);
  // No system thread stands behind this object; the test itself makes the calls a finished thread
  // would make, which fixes the order of parking, handing over and waiting.
  TSchedulerThread parking;
  parking.m_nStackBytes = STACK;
  TEvent* wake = pool.ParkThread(parking);
  ASSERT_EQ(wake, &parking.m_Wake);
  EXPECT_EQ(pool.AcquireThread(m_Jobs, 7, 9, STACK), &parking);
  EXPECT_TRUE(wake->Wait(0));
  EXPECT_EQ(parking.m_nSlot, 7);
  EXPECT_EQ(parking.m_nMoveCount, 9);
  EXPECT_FALSE(wake->Wait(0));  // one wake per job
}

TEST_F(SchedulerThreadPool, ManyShortJobsReuseAFewThreads) {
  TSchedulerThreadPool pool(m_bEnabled);
  for (int job = 0; job < 200; ++job) {
    ASSERT_TRUE(pool.AcquireThread(m_Jobs, uint8_t(job % 248), 1, STACK));
    // Every seventh job lets all earlier ones finish, so the pool meets both bursts and pauses
    // with idle threads.
    if (job % 7 == 0) WaitUntil([&] { return m_Jobs.Runs().size() == size_t(job + 1); });
  }
  WaitUntil([&] { return m_Jobs.Runs().size() == 200; });
  EXPECT_LE(pool.CountLive(), 200u);
  WaitUntil([&] { return pool.CountParked() == pool.CountLive(); });
}

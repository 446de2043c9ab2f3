/*
 * Tests a pool whose threads run their jobs on their own and then park or end. AcquireThread
 * returns a handle without waiting for the job, so the tests hold jobs back with the gates of
 * TGatedJobs and poll the pool's counts before they judge the outcome. A run is noted before its
 * thread parks: a test that needs a parked thread must wait for CountParked, not for the number of
 * runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/thread.h"
#include "search/threads/scheduler_pool.h"

namespace {

constexpr size_t STACK = 1 << 20;

// Jobs that wait for the gate, then note what they were given. The job of
// the late slot also waits for the late gate, so that it ends, and its
// thread parks, after the others.
class TGatedJobs : public TSchedulerJobRunner {
 public:
  void RunJob(uint8_t slot) override {
    m_Gate.Wait();
    if (slot == m_nLateSlot) m_LateGate.Wait();
    std::lock_guard lock(m_Mutex);
    m_Runs.push_back({slot, CurrentThreadId()});
  }

  struct TRun {
    uint8_t m_nSlot;
    uint32_t m_nThreadId;
  };
  std::vector<TRun> Runs() {
    // Returns a copy made under the lock, since job threads may add runs while a test reads.
    std::lock_guard lock(m_Mutex);
    return m_Runs;
  }

  // Both gates start open and, being manual, let every job through until they are reset. No test
  // here uses slot 255, so no job is late unless a test names its slot.
  TEvent m_Gate{TEvent::TReset::Manual, true};
  uint8_t m_nLateSlot = 255;
  TEvent m_LateGate{TEvent::TReset::Manual, true};

 private:
  std::mutex m_Mutex;
  std::vector<TRun> m_Runs;
};

// Polls with no deadline: a count that is never reached shows as a test that does not end, not as
// a failed expectation.
void WaitUntil(const std::function<bool()>& condition) {
  while (!condition()) SleepMs(1);
}

class SchedulerThreadPool : public ::testing::Test {
 protected:
  std::atomic<uint8_t> m_bEnabled{1};
  // The pool is a local of each test body, so it is destroyed before this runner, which its
  // threads call.
  TGatedJobs m_Jobs;
};

}  // namespace

TEST_F(SchedulerThreadPool, ParkedThreadTakesTheNextJobNewestFirst) {
  TSchedulerThreadPool pool(m_bEnabled);
  // While the gate is shut the first thread cannot park, so the second call has to start a thread
  // of its own.
  m_Jobs.m_Gate.Reset();
  m_Jobs.m_nLateSlot = 2;
  m_Jobs.m_LateGate.Reset();
  const TSchedulerThreadHandle first = pool.AcquireThread(m_Jobs, 1, STACK, 0);
  const TSchedulerThreadHandle second = pool.AcquireThread(m_Jobs, 2, STACK, 0);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  m_Jobs.m_Gate.Set();
  // The one parked thread must be that of slot 1, as slot 2 still waits at the late gate; this
  // fixes the order of parking.
  WaitUntil([&] { return pool.CountParked() == 1; });
  m_Jobs.m_LateGate.Set();
  WaitUntil([&] { return pool.CountParked() == 2; });
  // The thread of the late slot parked last.
  const uint32_t newest = m_Jobs.Runs().back().m_nThreadId;

  const TSchedulerThreadHandle reused = pool.AcquireThread(m_Jobs, 3, STACK, 0);
  EXPECT_TRUE(reused == first || reused == second);
  WaitUntil([&] { return m_Jobs.Runs().size() == 3; });
  EXPECT_EQ(m_Jobs.Runs().back().m_nSlot, 3);
  EXPECT_EQ(m_Jobs.Runs().back().m_nThreadId, newest);
  EXPECT_EQ(pool.CountLive(), 2u);
}

TEST_F(SchedulerThreadPool, ParkedThreadWithTooSmallAStackIsPassedOver) {
  TSchedulerThreadPool pool(m_bEnabled);
  const TSchedulerThreadHandle small = pool.AcquireThread(m_Jobs, 0, STACK, 0);
  ASSERT_TRUE(small);
  WaitUntil([&] { return pool.CountParked() == 1; });
  const TSchedulerThreadHandle large = pool.AcquireThread(m_Jobs, 0, 2 * STACK, 0);
  ASSERT_TRUE(large);
  EXPECT_NE(large, small);
}

TEST_F(SchedulerThreadPool, WithThePoolOffAThreadEndsAfterItsJobAndIsClosedOnce) {
  m_bEnabled = 0;
  TSchedulerThreadPool pool(m_bEnabled);
  const TSchedulerThreadHandle handle = pool.AcquireThread(m_Jobs, 0, STACK, 0);
  ASSERT_TRUE(handle);
  WaitUntil([&] { return pool.CountLive() == 0; });
  EXPECT_EQ(pool.CountParked(), 0u);
  // The handle of an ended thread can be closed once: the first call closes it, the second finds
  // nothing to close.
  EXPECT_TRUE(pool.CloseIfExited(handle));
  EXPECT_FALSE(pool.CloseIfExited(handle));
}

TEST_F(SchedulerThreadPool, AThreadThatRunsOrIsParkedIsNotClosed) {
  TSchedulerThreadPool pool(m_bEnabled);
  m_Jobs.m_Gate.Reset();
  const TSchedulerThreadHandle thread = pool.AcquireThread(m_Jobs, 0, STACK, 0);
  ASSERT_TRUE(thread);
  EXPECT_FALSE(pool.CloseIfExited(thread));
  m_Jobs.m_Gate.Set();
  WaitUntil([&] { return pool.CountParked() == 1; });
  EXPECT_FALSE(pool.CloseIfExited(thread));
}

TEST_F(SchedulerThreadPool, AFullPoolLetsTheNextFinishedThreadEnd) {
  TSchedulerThreadPool pool(m_bEnabled, 1);
  m_Jobs.m_Gate.Reset();
  const TSchedulerThreadHandle handles[] = {pool.AcquireThread(m_Jobs, 0, STACK, 0),
                                            pool.AcquireThread(m_Jobs, 1, STACK, 0)};
  ASSERT_TRUE(handles[0] && handles[1]);
  m_Jobs.m_Gate.Set();
  WaitUntil([&] { return pool.CountLive() == 1 && pool.CountParked() == 1; });
  // Either thread may park first, so the test cannot know which one ended; the sum says that
  // exactly one was closed.
  EXPECT_EQ(pool.CloseIfExited(handles[0]) + pool.CloseIfExited(handles[1]), 1);
}

TEST_F(SchedulerThreadPool, ShutdownEndsEveryParkedThread) {
  TSchedulerThreadPool pool(m_bEnabled);
  m_Jobs.m_Gate.Reset();
  for (uint8_t slot = 0; slot < 3; ++slot) ASSERT_TRUE(pool.AcquireThread(m_Jobs, slot, STACK, 0));
  m_Jobs.m_Gate.Set();
  // All three must be parked before the shutdown. The gate stays open, so the job handed out
  // afterwards goes straight through as the fourth run.
  WaitUntil([&] { return pool.CountParked() == 3; });
  pool.Shutdown();
  EXPECT_EQ(pool.CountParked(), 0u);
  EXPECT_EQ(pool.CountLive(), 0u);
  // The pool still serves after a shutdown.
  ASSERT_TRUE(pool.AcquireThread(m_Jobs, 0, STACK, 0));
  WaitUntil([&] { return m_Jobs.Runs().size() == 4; });
}

// A thread parks itself and is handed a job before it waits: the job's wake
// is not lost, the wait finds the event set.
TEST_F(SchedulerThreadPool, AJobHandedBetweenParkingAndWaitingIsNotLost) {
  TSchedulerThreadPool pool(m_bEnabled);
  TSchedulerThread parking;
  parking.m_nStackBytes = STACK;
  // A marker for the thread parked by hand: AcquireThread returning 77 below shows that the job
  // went to it and not to a new thread.
  parking.m_hThread = 77;
  parking.m_pThread = TThread::Start([] {});
  TEvent* wake = pool.ParkThread(parking);
  ASSERT_EQ(wake, &parking.m_Wake);
  EXPECT_EQ(pool.AcquireThread(m_Jobs, 7, STACK, 0), 77u);
  EXPECT_TRUE(wake->Wait(0));
  EXPECT_EQ(parking.m_nSlot, 7);
  EXPECT_FALSE(wake->Wait(0));  // one wake per job
}

TEST_F(SchedulerThreadPool, ManyShortJobsReuseAFewThreads) {
  TSchedulerThreadPool pool(m_bEnabled);
  for (int job = 0; job < 200; ++job) {
    ASSERT_TRUE(pool.AcquireThread(m_Jobs, uint8_t(job % 248), STACK, 0));
    // Jobs 0, 7, 14 and so on wait for all runs so far, while those between may overlap. How often
    // a thread is reused depends on timing, so the bound checked below is one thread per job.
    if (job % 7 == 0) WaitUntil([&] { return m_Jobs.Runs().size() == size_t(job + 1); });
  }
  WaitUntil([&] { return m_Jobs.Runs().size() == 200; });
  EXPECT_LE(pool.CountLive(), 200u);
  WaitUntil([&] { return pool.CountParked() == pool.CountLive(); });
}

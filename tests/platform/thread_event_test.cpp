#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/sync.h"
#include "platform/system.h"
#include "platform/thread.h"

namespace {

TEST(Event, WaitAnyReportsTheLowestSetEventOrTheTimeOut) {
  TEvent manual(TEvent::TReset::Manual);
  TEvent automatic(TEvent::TReset::Auto);
  TEvent* events[] = {&manual, &automatic};

  EXPECT_EQ(WaitForAnyEvent(events, 5), WAIT_RESULT_TIMEOUT);
  automatic.Set();
  EXPECT_EQ(WaitForAnyEvent(events, 0), 1);
  EXPECT_EQ(WaitForAnyEvent(events, 0), WAIT_RESULT_TIMEOUT);  // the auto-reset event was consumed
  manual.Set();
  automatic.Set();
  EXPECT_EQ(WaitForAnyEvent(events, 0), 0);
  EXPECT_EQ(WaitForAllEvents(events, 0), 0);
  EXPECT_TRUE(manual.IsSet());
  EXPECT_FALSE(automatic.IsSet());
  EXPECT_EQ(WaitForAllEvents(events, 1), WAIT_RESULT_TIMEOUT);
  EXPECT_EQ(WaitForAnyEvent({}, 0), WAIT_RESULT_FAILED);
}

TEST(Event, WaitWakesWhenAnotherThreadSetsTheEvent) {
  TEvent go(TEvent::TReset::Auto);
  TEvent done(TEvent::TReset::Manual);
  auto thread = TThread::Start([&] {
    go.Wait();
    done.Set();
  });
  ASSERT_NE(thread, nullptr);
  TEvent* events[] = {&done, &thread->EndedEvent()};
  EXPECT_EQ(WaitForAnyEvent(events, 1), WAIT_RESULT_TIMEOUT);
  go.Set();
  EXPECT_EQ(WaitForAllEvents(events, WAIT_INFINITE), 0);
  EXPECT_TRUE(thread->HasEnded());
}

TEST(Thread, RunsOnAStackOfTheRequestedSize) {
  // Larger than the usual 8 MiB default, so only a stack of the requested size passes.
  constexpr size_t STACK_BYTES = 20 * 1024 * 1024 + 100;
  size_t stackSize = 0;
  auto thread = TThread::Start(
      [&] {
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stackSize);
        pthread_attr_destroy(&attributes);
      },
      STACK_BYTES);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(thread->Wait(WAIT_INFINITE));
  thread->Join();
  EXPECT_GE(stackSize, STACK_BYTES);
}

TEST(Thread, SuspendedThreadRunsOnlyAfterResumeAndIsDroppedIfNeverResumed) {
  std::atomic<int> runs{0};
  auto thread = TThread::Start([&] { ++runs; }, 0, TThread::TStart::Suspended);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(thread->GetId(), 0u);
  EXPECT_TRUE(thread->SetPriority(THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_FALSE(thread->Wait(5));
  thread->Resume();
  EXPECT_TRUE(thread->Wait(WAIT_INFINITE));
  EXPECT_EQ(runs, 1);

  TThread::Start([&] { ++runs; }, 0, TThread::TStart::Suspended).reset();
  EXPECT_EQ(runs, 1);
}

TEST(SpinFlag, GuardsACounterAcrossThreads) {
  TSpinFlag flag;
  int counter = 0;
  auto add = [&] {
    for (int i = 0; i < 10000; ++i) {
      flag.Lock();
      ++counter;
      flag.Unlock();
    }
  };
  auto first = TThread::Start(add);
  auto second = TThread::Start(add);
  ASSERT_TRUE(first && second);
  first->Join();
  second->Join();
  EXPECT_EQ(counter, 20000);
}

// More threads than slots share some: the sum is exact all the same once
// they have ended, and setting the count starts it afresh.
TEST(SpreadCounter, SumsTheCountsOfEveryThread) {
  TSpreadCounter counter;
  counter = 5;
  std::vector<std::unique_ptr<TThread>> threads;
  const size_t count = TSpreadCounter::SLOTS + 3;
  for (size_t t = 0; t < count; ++t)
    threads.push_back(TThread::Start([&counter] {
      for (int i = 0; i < 1000; ++i) ++counter;
      counter.fetch_add(10);
    }));
  for (auto& thread : threads) {
    ASSERT_TRUE(thread);
    thread->Join();
  }
  EXPECT_EQ(counter.load(), 5 + count * 1010);
  counter = 0;
  EXPECT_EQ(uint64_t(counter), 0u);
}

// More threads than slots, each raising a count that is not a whole number of
// batches: once they have ended the count is exact and the word's bound holds
// it; while they raise, the bound never reads below what is already counted.
// A subtraction larger than the word still leaves the count right.
TEST(BatchedCount, CountsEveryRaiseAndBoundsTheCountFromTheWord) {
  TBatchedCount counter;
  counter.Reset(7);
  const size_t count = THREAD_SPREAD_SLOTS + 3;
  constexpr uint32_t RAISES = 3 * TBatchedCount::BATCH + 5;
  std::atomic<bool> boundBelowCount{false};
  std::vector<std::unique_ptr<TThread>> threads;
  for (size_t t = 0; t < count; ++t)
    threads.push_back(TThread::Start([&] {
      for (uint32_t i = 0; i < RAISES; ++i) {
        counter.Raise();
        if (i % 16 == 0 && counter.UpperBound() < 7 + i + 1) boundBelowCount = true;
      }
    }));
  for (auto& thread : threads) {
    ASSERT_TRUE(thread);
    thread->Join();
  }
  const uint32_t total = uint32_t(7 + count * RAISES);
  EXPECT_EQ(counter.Load(), total);
  EXPECT_GE(counter.UpperBound(), total);
  EXPECT_FALSE(boundBelowCount.load());

  TBatchedCount small;
  for (int i = 0; i < 10; ++i) small.Raise();  // still in the slot, the word 0
  small.Subtract(4);
  EXPECT_EQ(small.Load(), 6u);
  EXPECT_GT(small.UpperBound(), uint64_t(UINT32_MAX)) << "a word below 0 bounds nothing";

  TBatchedCount other;
  other.Reset(3);
  small.Swap(other);
  EXPECT_EQ(small.Load(), 3u);
  EXPECT_EQ(other.Load(), 6u);
}

TEST(SystemInfo, CountsAreConsistent) {
  const uint64_t logical = GetProcessorCount(true, false);
  const uint64_t cores = GetProcessorCount(false, true);
  EXPECT_GE(cores, 1u);
  EXPECT_LE(cores, logical);
  EXPECT_GT(GetPhysicalMemoryStatus().m_nTotalPhysicalBytes, 0u);
  EXPECT_GT(GetTotalPhysicalMemory(), 0u);
}

// Under an affinity mask (taskset, a container's CPU set) the threads the
// program starts are counted by the processors it may use, not by the
// machine's: a pool sized by the machine would ask for more workers than
// the mask allows.
TEST(SystemInfo, CountsAreThoseOfTheAffinityMask) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t first;
  CPU_ZERO(&first);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &first);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof first, &first), 0);
  const uint64_t logical = GetProcessorCount(true, false), cores = GetProcessorCount(false, true);
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(logical, 1u);
  EXPECT_EQ(cores, 1u);
  EXPECT_EQ(GetProcessorCount(true, false), uint64_t(CPU_COUNT(&before)));
  EXPECT_GE(GetMachineProcessorCount(true), GetProcessorCount(true, true));
}

}  // namespace

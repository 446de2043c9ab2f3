#include <gtest/gtest.h>

#include "problems/solving/worker_id_pool.h"

TEST(WorkerIdPool, SmallestFreeIdFromOneAndAHalfTimesTheProcessors) {
  TWorkerIdPool pool;
  EXPECT_EQ(pool.Allocate(8), 12);
  EXPECT_EQ(pool.Allocate(8), 13);
  EXPECT_EQ(pool.Allocate(8), 14);
  pool.Release(13);
  EXPECT_EQ(pool.Allocate(8), 13);
  pool.Release(99);  // not in use: ignored
  EXPECT_EQ(pool.Allocate(8), 15);
  pool.Clear();
  EXPECT_EQ(pool.Allocate(8), 12);
}

// A deep run's levels may use ids past one and a half times the processors;
// the pool then starts where they end, and gives up at the 16-bit limit.
TEST(WorkerIdPool, StartsAboveTheLevelsIdsAndEndsAtSixteenBits) {
  TWorkerIdPool pool;
  EXPECT_EQ(pool.Allocate(8, 72), 72);
  EXPECT_EQ(pool.Allocate(8, 72), 73);
  EXPECT_EQ(pool.Allocate(8, 5), 12);
  EXPECT_EQ(pool.Allocate(8, 32767), 32767);
  EXPECT_EQ(pool.Allocate(8, 32767), WORKER_IDS_EXHAUSTED);
  EXPECT_EQ(pool.Allocate(8, 32768), WORKER_IDS_EXHAUSTED);
}

#include <atomic>
#include <thread>
#include <vector>

#include "problems/problem.h"

// The solving driver empties the pool before a run while the last run's
// workers may still allocate: every id handed out is either counted by one
// clear or still in the pool afterwards, never lost and never counted twice.
TEST(WorkerIdPool, ClearCountsEveryIdOnceAgainstConcurrentAllocations) {
  TProblem problem;
  EXPECT_EQ(problem.ClearGuardedSet(), 0u);
  constexpr int THREADS = 4, IDS = 2000;
  std::atomic<int> running{THREADS};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < IDS; ++i) ASSERT_NE(problem.m_WorkerIdPool.Allocate(8), WORKER_IDS_EXHAUSTED);
      --running;
    });
  size_t cleared = 0;
  while (running > 0) cleared += problem.ClearGuardedSet();
  for (auto& thread : threads) thread.join();
  cleared += problem.ClearGuardedSet();
  EXPECT_EQ(cleared, size_t(THREADS) * IDS);
  EXPECT_EQ(problem.ClearGuardedSet(), 0u);
  EXPECT_EQ(problem.m_WorkerIdPool.Allocate(8), 12);  // cleared ids are free again
}

#include <gtest/gtest.h>

#include "problems/worker_id_pool.h"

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

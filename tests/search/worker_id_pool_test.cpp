/*
 * Checks which ids the pool hands out for 8 processors: 8 * 3 / 2 = 12 first, then upwards, freed
 * ids first.
 */
#include <gtest/gtest.h>

#include "search/worker_id_pool.h"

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

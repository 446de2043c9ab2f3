#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "registers/temporary/register_map.h"

// The start-up fill of the bucket pools: one thread per pool however often
// it is asked for, buckets made beside a search that takes and returns them,
// and after the stop no thread left and none started again.
TEST(BucketPoolPrefill, EachPoolFillsOnceBesideItsUsersAndStopsForGood) {
  for (int i = 0; i < 2; ++i) {
    StartSmallBucketPoolPrefill();
    StartSortedBucketPoolPrefill();
  }
  EXPECT_EQ(RunningBucketPoolPrefills(), 2u);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  const auto waitForPools = [&deadline](size_t count) {
    while ((g_SmallBucketPool.Size() < count || g_SortedBucketPool.Size() < count) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  // The search takes only made buckets, so that every one in the pool is.
  waitForPools(100);
  std::thread user([] {
    for (int i = 0; i < 5000; ++i) {
      TRegisterSmallBucket* small = TakeSmallBucket();
      TRegisterSortedBucket* sorted = TakeSortedBucket();
      ReturnSmallBucket(small);
      ReturnSortedBucket(sorted);
    }
  });
  waitForPools(1000);
  user.join();
  StopBucketPoolPrefill();
  EXPECT_EQ(RunningBucketPoolPrefills(), 0u);
  EXPECT_GE(g_SmallBucketPool.Size(), 1000u);
  EXPECT_GE(g_SortedBucketPool.Size(), 1000u);

  // A pooled sorted bucket comes with room for one unit of records.
  TRegisterSortedBucket* sorted = TakeSortedBucket();
  EXPECT_EQ(sorted->m_nLength, 0u);
  EXPECT_EQ(sorted->m_nCapacity, 16u);
  ReturnSortedBucket(sorted);

  const size_t small = g_SmallBucketPool.Size(), kept = g_SortedBucketPool.Size();
  StartSmallBucketPoolPrefill();
  StartSortedBucketPoolPrefill();
  EXPECT_EQ(RunningBucketPoolPrefills(), 0u);
  EXPECT_EQ(g_SmallBucketPool.Size(), small);
  EXPECT_EQ(g_SortedBucketPool.Size(), kept);
}

// The pre-fill of either pool makes buckets of at most a sixteenth of the
// registers' budget, and never more than the pool keeps.
TEST(BucketPoolPrefill, MakesBucketsWithinASixteenthOfTheBudget) {
  constexpr uint64_t BUDGET = uint64_t(64) << 20;
  const size_t sortedBytes = sizeof(TRegisterSortedBucket) + 16 * sizeof(TRegisterRecord);
  for (const size_t bytes : {sizeof(TRegisterSmallBucket), sortedBytes}) {
    const size_t room = BucketPoolPrefillRoom(bytes, BUDGET);
    EXPECT_GT(room, 0u) << bytes;
    EXPECT_LE(room / 2 * bytes, BUDGET / 16) << bytes;
  }
  EXPECT_LE(BucketPoolPrefillRoom(1, uint64_t(1) << 50), TBucketPool<TRegisterSmallBucket>::LIMIT);
}

#include "registers/temporary/register_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr size_t UNIT = RECORD_UNIT_BYTES;

// Whether the block lies in the chunk whose first unit is at chunkStart.
// (Chunks may lie next to each other in memory, so nearness tells nothing.)
bool InChunkAt(const void* block, const void* chunkStart) {
  const auto* address = static_cast<const uint8_t*>(block);
  const auto* start = static_cast<const uint8_t*>(chunkStart);
  return address >= start && address < start + sizeof(TRecordChunk);
}

}  // namespace

TEST(RecordPool, TwoHalvesFillAChunkAndALongerRunNeedsANewOne) {
  TRecordPool pool;
  uint8_t* first = static_cast<uint8_t*>(pool.Allocate(64 * UNIT));
  uint8_t* second = static_cast<uint8_t*>(pool.Allocate(64 * UNIT));
  EXPECT_EQ(second - first, ptrdiff_t(64 * UNIT));
  EXPECT_TRUE(pool.Free(first, 64 * UNIT));
  EXPECT_EQ(pool.GetStatistics().m_nFreeUnits, 64u);

  void* third = pool.Allocate(65 * UNIT);
  TRecordPoolStatistics statistics = pool.GetStatistics();
  EXPECT_EQ(statistics.m_nChunks, 2u);
  EXPECT_EQ(statistics.m_nFreeUnits, 64u + 63u);
  EXPECT_FALSE(InChunkAt(third, first));  // the first block of a fresh pool starts its first chunk

  // The freed half serves a request that fits it.
  EXPECT_EQ(pool.Allocate(64 * UNIT), first);
}

TEST(RecordPool, RunsArePlacedWithinAWordFirstThenAcrossTheTwoWords) {
  TRecordPool pool;
  uint8_t* low = static_cast<uint8_t*>(pool.Allocate(60 * UNIT));  // units 0-59
  uint8_t* next = static_cast<uint8_t*>(pool.Allocate(8 * UNIT));  // word 0 has only 4 left
  EXPECT_EQ(next - low, ptrdiff_t(64 * UNIT));
  pool.Free(low, 60 * UNIT);
  pool.Free(next, 8 * UNIT);

  uint8_t* all = static_cast<uint8_t*>(pool.Allocate(128 * UNIT));
  pool.Free(all + 60 * UNIT, 8 * UNIT);  // units 60-63 and 64-67
  EXPECT_EQ(pool.Allocate(8 * UNIT), all + 60 * UNIT);
  EXPECT_EQ(pool.GetStatistics().m_nChunks, 1u);
}

TEST(RecordPool, FullChunkServesTheExactRunThatIsLeft) {
  TRecordPool pool;
  uint8_t* all = static_cast<uint8_t*>(pool.Allocate(128 * UNIT));
  pool.Free(all, 60 * UNIT);  // units 0-59 free again
  EXPECT_EQ(pool.Allocate(60 * UNIT), all);
  EXPECT_EQ(pool.GetStatistics().m_nFreeUnits, 0u);
}

TEST(RecordPool, WholeUnitsUpTo128ComeFromChunksAndOtherSizesFromMalloc) {
  TRecordPool pool;
  void* three = pool.Allocate(3 * UNIT);
  EXPECT_EQ(pool.GetStatistics().m_nChunks, 1u);
  for (size_t size : {129 * UNIT, UNIT + 4}) {
    void* block = pool.Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(pool.Free(block, size));
  }
  EXPECT_EQ(pool.GetStatistics().m_nChunks, 1u);
  EXPECT_TRUE(pool.Free(three, 3 * UNIT));
}

TEST(RecordPool, ChunkWhoseLastBlockIsFreedWaitsAsASpareForTheNextChunkNeeded) {
  TRecordPool pool;
  uint8_t* block = static_cast<uint8_t*>(pool.Allocate(UNIT));
  EXPECT_TRUE(pool.Free(block, UNIT));
  TRecordPoolStatistics statistics = pool.GetStatistics();
  EXPECT_EQ(statistics.m_nChunks, 0u);
  EXPECT_EQ(statistics.m_nSpareChunks, 1u);
  EXPECT_EQ(statistics.m_nTotalUnits, 0u);
  EXPECT_EQ(statistics.m_nFreeUnits, 0u);
  EXPECT_NE(statistics.ToText().find("Number of unused chunks waiting to deallocate = 1 (0 MB)"), std::string::npos);

  // The spare chunk comes back whole, in place of a new one.
  EXPECT_EQ(pool.Allocate(128 * UNIT), block);
  statistics = pool.GetStatistics();
  EXPECT_EQ(statistics.m_nChunks, 1u);
  EXPECT_EQ(statistics.m_nSpareChunks, 0u);
  EXPECT_EQ(statistics.m_nFreeUnits, 0u);
}

TEST(RecordPool, ChunkHoldingABlockInUseStaysInThePool) {
  TRecordPool pool;
  uint8_t* first = static_cast<uint8_t*>(pool.Allocate(UNIT));
  uint8_t* second = static_cast<uint8_t*>(pool.Allocate(2 * UNIT));
  ASSERT_EQ(second, first + UNIT);
  EXPECT_FALSE(pool.EraseChunk(first));  // both blocks in use
  EXPECT_TRUE(pool.Free(first, UNIT));
  EXPECT_FALSE(pool.EraseChunk(first));  // the second still is
  EXPECT_FALSE(pool.EraseChunk(second));  // no chunk starts there
  std::fill(second, second + 2 * UNIT, uint8_t(0x5A));
  EXPECT_EQ(pool.GetStatistics().m_nChunks, 1u);
  EXPECT_EQ(pool.GetStatistics().m_nSpareChunks, 0u);

  EXPECT_TRUE(pool.Free(second, 2 * UNIT));
  EXPECT_EQ(pool.GetStatistics().m_nSpareChunks, 1u);
  EXPECT_FALSE(pool.EraseChunk(first));  // already a spare
}

TEST(RecordPool, FullSpareListGivesItsLastChunkBackForTheNewcomer) {
  TRecordPool pool(2);
  void* chunks[3];
  for (void*& chunk : chunks) chunk = pool.Allocate(128 * UNIT);
  for (void* chunk : chunks) EXPECT_TRUE(pool.Free(chunk, 128 * UNIT));
  TRecordPoolStatistics statistics = pool.GetStatistics();
  EXPECT_EQ(statistics.m_nChunks, 0u);
  EXPECT_EQ(statistics.m_nSpareChunks, 2u);
  // The third took the second's place; the second went back to the system.
  EXPECT_EQ(pool.Allocate(128 * UNIT), chunks[2]);
  EXPECT_EQ(pool.Allocate(128 * UNIT), chunks[0]);
  EXPECT_EQ(pool.GetStatistics().m_nSpareChunks, 0u);
  pool.Allocate(UNIT);
  EXPECT_EQ(pool.GetStatistics().m_nChunks, 3u);  // a new chunk
}

// Threads take and give back blocks of every size the registers use, each
// filled with its owner's mark, under a spare list of two chunks: no block
// is handed out twice and none lies in a chunk given back.
TEST(RecordPool, ThreadsShareThePoolWhileChunksEmptyAndReturn) {
  TRecordPool pool(2);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      struct TBlock {
        uint8_t* m_pData;
        size_t m_nSize;
      };
      std::vector<TBlock> held;
      uint32_t random = 12345u + uint32_t(t);
      const auto mark = uint8_t(t + 1);
      for (int i = 0; i < 3000; ++i) {
        random = random * 1103515245u + 12345u;
        if (held.size() < 24 && (held.empty() || random >> 31)) {
          const size_t size = (size_t(1) << (random >> 8) % 8) * UNIT;  // 1 to 128 units
          auto* data = static_cast<uint8_t*>(pool.Allocate(size));
          std::fill(data, data + size, mark);
          held.push_back({data, size});
          continue;
        }
        const TBlock block = held[(random >> 8) % held.size()];
        if (std::any_of(block.m_pData, block.m_pData + block.m_nSize, [mark](uint8_t b) { return b != mark; }))
          ++wrong;
        pool.Free(block.m_pData, block.m_nSize);
        held.erase(std::find_if(held.begin(), held.end(), [&](const TBlock& b) { return b.m_pData == block.m_pData; }));
      }
      for (const TBlock& block : held) pool.Free(block.m_pData, block.m_nSize);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  const TRecordPoolStatistics statistics = pool.GetStatistics();
  EXPECT_EQ(statistics.m_nChunks, 0u);
  EXPECT_LE(statistics.m_nSpareChunks, 2u);
}

TEST(RecordPool, ReportOfAnEmptyPoolShowsFullUsage) {
  TRecordPool pool;
  EXPECT_EQ(pool.GetStatistics().ToText(),
            "Number of allocated chunks = 0 (0 MB)\n"
            "Number of unused chunks waiting to deallocate = 0 (0 MB)\n"
            "Total allocation units      = 0\n"
            "Total free allocation units = 0 (usage=100%)\n");
  pool.Allocate(32 * UNIT);
  EXPECT_NE(pool.GetStatistics().ToText().find("(usage=25%)"), std::string::npos);
}

TEST(RegisterRecords, StorageRoundTripsAndAbsurdCountsAreRefused) {
  for (size_t n : {16, 32, 48, 5000}) {
    auto* records = static_cast<TRegisterRecord*>(AllocateRegisterRecords(n));
    records[n - 1].MovesMate = 3;
    FreeRegisterRecords(records, n);
  }
  EXPECT_THROW(AllocateRegisterRecords(size_t(0x3C3C3C3C3C3C3C4ull)), std::length_error);
}

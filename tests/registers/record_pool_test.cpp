/*
 * Checks where the pool places runs of record units and how it counts them, by comparing addresses
 * and reading the statistics. Each test owns a fresh pool, so its first block marks the start of a
 * chunk and later addresses can be worked out from it. The size goes to Free as well as to
 * Allocate, and the result of Free tells whether the block belonged to a chunk.
 */
#include "registers/register_map.h"

#include <gtest/gtest.h>


namespace {

constexpr size_t UNIT = RECORD_UNIT_BYTES;

// Whether the block lies in the chunk whose first unit is at chunkStart.
// (Chunks may lie next to each other in memory, so nearness tells nothing.)
bool InChunkAt(const void* block, const void* chunkStart) {
  // The range is half open: the first byte of the chunk counts as inside, the byte just past its
  // end does not.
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
  // The old chunk contributes its freed half, the new one 128 - 65 = 63 units.
  EXPECT_EQ(statistics.m_nFreeUnits, 64u + 63u);
  EXPECT_FALSE(InChunkAt(third, first));  // the first block of a fresh pool starts its first chunk

  // The freed half serves a request that fits it.
  EXPECT_EQ(pool.Allocate(64 * UNIT), first);
}

TEST(RecordPool, RunsArePlacedWithinAWordFirstThenAcrossTheTwoWords) {
  TRecordPool pool;
  uint8_t* low = static_cast<uint8_t*>(pool.Allocate(60 * UNIT));  // units 0-59
  uint8_t* next = static_cast<uint8_t*>(pool.Allocate(8 * UNIT));  // word 0 has only 4 left
  // Units 60-67 were free too, but that run would cross the word boundary, so the block starts at
  // unit 64.
  EXPECT_EQ(next - low, ptrdiff_t(64 * UNIT));
  pool.Free(low, 60 * UNIT);
  pool.Free(next, 8 * UNIT);

  // Taking the whole chunk first leaves no run inside a single word, so the freed units across the
  // boundary are the only place for the next request.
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
  EXPECT_TRUE(pool.Free(three, 3 * UNIT));
  // The first size is one unit too long for a chunk, the second is short but not a whole number of
  // units.
  for (size_t size : {129 * UNIT, UNIT + 4}) {
    void* block = pool.Allocate(size);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(pool.Free(block, size));
  }
  EXPECT_EQ(pool.GetStatistics().m_nChunks, 1u);
}

TEST(RecordPool, ReportOfAnEmptyPoolShowsFullUsage) {
  TRecordPool pool;
  EXPECT_EQ(pool.GetStatistics().ToText(),
            "Number of allocated chunks = 0 (0 MB)\n"
            "Number of unused chunks waiting to deallocate = 0 (0 MB)\n"
            "Total allocation units      = 0\n"
            "Total free allocation units = 0 (usage=100%)\n");
  // One chunk has 128 units, and 32 of them in use make 25%.
  pool.Allocate(32 * UNIT);
  EXPECT_NE(pool.GetStatistics().ToText().find("(usage=25%)"), std::string::npos);
}

TEST(RegisterRecords, StorageRoundTripsAndAbsurdCountsAreRefused) {
  for (size_t n : {16, 32, 48, 5000}) {
    auto* records = static_cast<TRegisterRecord*>(AllocateRegisterRecords(n));
    // Writing the last record touches the far end of the storage. 5000 is the one count here that
    // is not a multiple of 16.
    records[n - 1].MovesMate = 3;
    FreeRegisterRecords(records, n);
  }
  EXPECT_THROW(AllocateRegisterRecords(size_t(0x3C3C3C3C3C3C3C4ull)), std::length_error);
}

#include "registers/temporary/register_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "app/host.h"
#include "board/chessboard.h"
#include "platform/clock.h"
#include "registers/temporary/temporary_register.h"
#include "support/scoped_setting.h"

namespace {

using TBoard = std::array<TFigureCode, 64>;

TBoard BoardWith(std::initializer_list<std::pair<int, TFigureCode>> figures) {
  TBoard board{};
  for (auto [square, code] : figures) board[square] = code;
  return board;
}

// Distinct boards; a table of one slot keeps them all in the same bucket.
std::vector<TBoard> DistinctBoards(int count) {
  std::vector<TBoard> boards;
  for (int i = 0; i < count; ++i) boards.push_back(BoardWith({{4, WHITE_KING}, {60, BLACK_KING}, {i % 64, WHITE_PAWN},
                                                              {63 - i / 64, BLACK_PAWN}}));
  return boards;
}

TRegisterRecord* Lookup(TRegisterCombinedMap& map, const TBoard& board) {
  TRegisterSlotLock lock(map, map.SlotIndexOf(RegisterHashOf(board.data())));
  return lock.Slot().Find(board.data());
}

void Insert(TRegisterCombinedMap& map, const TBoard& board, uint32_t value) {
  TRegisterSlotLock lock(map, map.SlotIndexOf(RegisterHashOf(board.data())));
  lock.Slot().InsertRecord(board.data(), value);
}

// The sorted buckets taken from here on are new: a pooled one keeps the room
// of up to 32 records that an earlier test's register gave back, where these
// tests count the room of the bucket a slot turning sorted takes.
void EmptySortedBucketPool() {
  while (g_SortedBucketPool.Size() > 0) DeleteSortedBucket(TakeSortedBucket());
}

}  // namespace

TEST(RegisterHash, WeighsEverySquareByItsSquaredNumber) {
  TChessboard board;
  EXPECT_EQ(board.ComputeRegisterHash(), 0u);
  board.SetSquare(63, WHITE_KING);
  EXPECT_EQ(board.ComputeRegisterHash(), 0x41u * 4096);
  board.SetSquare(0, BLACK_PAWN);
  EXPECT_EQ(board.ComputeRegisterHash(), 0x41u * 4096 + 0x82);
}

TEST(RegisterOrder, SquareSevenOutweighsSquareZero) {
  TBoard low = BoardWith({{0, BLACK_QUEEN}, {7, WHITE_PAWN}});
  TBoard high = BoardWith({{0, EMPTY}, {7, WHITE_ROOK}});
  EXPECT_TRUE(CompareBoards(low.data(), high.data()) < 0);
  TBoard laterWord = BoardWith({{8, WHITE_PAWN}});
  EXPECT_TRUE(CompareBoards(laterWord.data(), high.data()) < 0);  // word 0 decides first
}

TEST(RegisterSlot, NinthBoardTurnsTheSlotIntoASortedBucketOfSixteen) {
  EmptySortedBucketPool();
  TRegisterSlot slot;
  std::vector<TBoard> boards = DistinctBoards(9);
  for (size_t i = 0; i < 8; ++i) slot.InsertRecord(boards[i].data(), uint32_t(i));
  EXPECT_FALSE(slot.IsSorted());
  EXPECT_EQ(slot.SmallBucket()->GetCount(), 8u);

  slot.InsertRecord(boards[8].data(), 8);
  ASSERT_TRUE(slot.IsSorted());
  TRegisterSortedBucket* bucket = slot.SortedBucket();
  EXPECT_EQ(bucket->m_nLength, 9u);
  EXPECT_EQ(bucket->m_nCapacity, 16u);
  EXPECT_TRUE(std::is_sorted(bucket->Begin(), bucket->End(), [](const auto& a, const auto& b) {
    return CompareBoards(a.m_Board, b.m_Board) < 0;
  }));
  for (size_t i = 0; i < boards.size(); ++i) EXPECT_EQ(slot.Find(boards[i].data())->GetValue(), i);

  slot.InsertRecord(boards[3].data(), MakeRegisterValue(7, 9));
  EXPECT_EQ(bucket->m_nLength, 9u);
  EXPECT_EQ(slot.Find(boards[3].data())->MovesMate, 7);
  EXPECT_EQ(slot.Find(boards[3].data())->MovesNoMate, 9);
}

// A slot that turns sorted takes a pooled bucket: one a cleared register
// gave back with the storage of many records comes down to sixteen, so that
// the nine records do not hold memory the register's count does not show.
TEST(RegisterSlot, ConvertedSlotTakesNoLargeStorageFromThePool) {
  TRegisterSortedBucket* large = TakeSortedBucket();
  large->Reallocate(1024);
  ReturnSortedBucket(large);
  TRegisterSlot slot;
  for (const TBoard& board : DistinctBoards(9)) slot.InsertRecord(board.data(), 1);
  ASSERT_TRUE(slot.IsSorted());
  EXPECT_EQ(slot.SortedBucket()->m_nCapacity, 16u);
}

TEST(RegisterSlot, EqualBoardInASmallBucketOnlyGetsTheNewValue) {
  TRegisterSlot slot;
  TBoard board = BoardWith({{4, WHITE_KING}, {60, BLACK_KING}});
  slot.InsertRecord(board.data(), 5);
  slot.InsertRecord(board.data(), 6);
  EXPECT_EQ(slot.CountRecords(), 1u);
  EXPECT_EQ(slot.Find(board.data())->GetValue(), 6u);
}

class RandomRegister : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> square(0, 63), figure(0, 5);
    const TFigureCode figures[] = {WHITE_PAWN, WHITE_ROOK, WHITE_QUEEN, BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP};
    std::set<TBoard> seen;
    while (seen.size() < 6000) {
      TBoard board = BoardWith({{square(random), WHITE_KING}, {square(random), BLACK_KING}});
      for (int i = 0; i < 4; ++i) board[square(random)] = figures[figure(random)];
      if (seen.insert(board).second) (seen.size() <= 5000 ? stored : absent).push_back(board);
    }
    map.Resize(256, false);  // about twenty records a slot: most slots turn sorted
    for (size_t i = 0; i < stored.size(); ++i) Insert(map, stored[i], uint32_t(i + 1));
  }

  void ExpectExactlyTheStoredBoards() {
    for (size_t i = 0; i < stored.size(); ++i) {
      TRegisterRecord* record = Lookup(map, stored[i]);
      ASSERT_NE(record, nullptr) << i;
      EXPECT_EQ(record->GetValue(), i + 1);
    }
    for (const TBoard& board : absent) EXPECT_EQ(Lookup(map, board), nullptr);
    EXPECT_EQ(map.CountRecords(), stored.size());
  }

  TRegisterCombinedMap map;
  std::vector<TBoard> stored, absent;
};

TEST_F(RandomRegister, LookupsFindEveryInsertedRecordAndNothingElse) { ExpectExactlyTheStoredBoards(); }

TEST_F(RandomRegister, ResizeWithKeepFindsEveryRecordAtItsNewSlot) {
  map.Resize(256, true);
  ExpectExactlyTheStoredBoards();
  map.Resize(4096, true);
  EXPECT_EQ(map.m_nCapacity, 4096u);
  ExpectExactlyTheStoredBoards();
  map.Resize(64, true);
  ExpectExactlyTheStoredBoards();
}

TEST_F(RandomRegister, ResizeWithoutKeepAndClearEmptyTheTable) {
  map.Resize(256, false);
  EXPECT_EQ(map.CountRecords(), 0u);
  for (const TBoard& board : stored) Insert(map, board, 1);
  TBatchedCount counter;
  counter.Reset(uint32_t(stored.size()));
  map.Clear(true, &counter, nullptr, false, 64);
  EXPECT_EQ(map.CountRecords(), 0u);
  ASSERT_NE(map.m_pSlots, nullptr);
  map.Clear(false, nullptr, nullptr, true, 64);
  EXPECT_EQ(map.m_pSlots, nullptr);
}

// The buckets a clear gives back are emptied when taken again, small and
// sorted: the next records find nothing of the cleared ones.
TEST_F(RandomRegister, BucketsTakenAgainAfterAClearHoldNothingOfBefore) {
  map.Clear(true, nullptr, nullptr, true, TRegisterSlot::KEEP_ALL_STORAGE);
  std::swap(stored, absent);
  for (size_t i = 0; i < stored.size(); ++i) Insert(map, stored[i], uint32_t(i + 1));
  ExpectExactlyTheStoredBoards();
}

// A table too large for one thread's walk is cleared and emptied over
// several threads: every slot ends empty, and the buckets given back serve
// the next records.
TEST_F(RandomRegister, ClearAndResizeOfALargeTableOnSeveralThreadsEmptyEverySlot) {
  const TScopedProcessorCounts machine(8, 4);
  map.Resize(1u << 17, true);
  ASSERT_GT(CountSlotWalkThreads(map.m_nCapacity, map.m_nCapacity), 1u);
  ExpectExactlyTheStoredBoards();
  map.Clear(true, nullptr, nullptr, true, 64);
  EXPECT_EQ(map.CountRecords(), 0u);
  std::swap(stored, absent);
  for (size_t i = 0; i < stored.size(); ++i) Insert(map, stored[i], uint32_t(i + 1));
  ExpectExactlyTheStoredBoards();
  map.Resize(1u << 17, false);
  EXPECT_EQ(map.CountRecords(), 0u);
}

// A walk spreads over threads by the buckets a table can hold (no more than
// its records or its slots), or by its slots where they are many: a sparse
// table's walk, and a small table's of large buckets, stay on the caller's
// thread. The threads are at most the processors the process may use.
TEST(SlotWalk, ThreadsFollowTheBucketsAndTheSlots) {
  {
    const TScopedProcessorCounts machine(32, 16);
    EXPECT_EQ(CountSlotWalkThreads(1u << 19, 100), 1u);
    EXPECT_EQ(CountSlotWalkThreads(1u << 10, 0), 1u);
    EXPECT_EQ(CountSlotWalkThreads(1u << 14, 1u << 20), 1u);
    EXPECT_GT(CountSlotWalkThreads(1u << 19, 1u << 19), 1u);
    EXPECT_GT(CountSlotWalkThreads(1u << 22, 0), 1u);
  }
  const TScopedProcessorCounts twoProcessors(2, 1);
  EXPECT_EQ(CountSlotWalkThreads(1u << 22, 1u << 22), 2u);
  const TScopedProcessorCounts oneProcessor(1, 1);
  EXPECT_EQ(CountSlotWalkThreads(1u << 22, 1u << 22), 1u);
}

// The ranges of a spread walk cover the slots once each, every range named
// by an index of its own.
TEST(SlotWalk, RangesCoverEverySlotOnce) {
  const std::pair<uint32_t, unsigned> cases[] = {{1, 1}, {10, 3}, {1u << 16, 16}, {(1u << 16) + 5, 4}, {3, 8}};
  for (const auto& [count, threads] : cases) {
    std::vector<std::atomic<int>> visits(count);
    std::vector<std::atomic<int>> ranges(threads);
    WalkSlotRanges(count, threads, [&](unsigned range, uint32_t begin, uint32_t end) {
      ++ranges[range];
      for (uint32_t i = begin; i < end; ++i) ++visits[i];
    });
    EXPECT_TRUE(std::all_of(visits.begin(), visits.end(), [](const std::atomic<int>& v) { return v == 1; }))
        << count << " slots, " << threads << " threads";
    EXPECT_TRUE(std::all_of(ranges.begin(), ranges.end(), [](const std::atomic<int>& r) { return r <= 1; }));
  }
}

namespace {

// A main window that counts its repaints and what the counter showed then.
class TWindowHost : public TEngineHost {
 public:
  explicit TWindowHost(const TBatchedCount& counter) : m_Counter(counter), m_pPrevious(SetCurrentHost(this)) {}
  ~TWindowHost() override { SetCurrentHost(m_pPrevious); }
  TMessageAnswer MessageBox(const std::string&, const std::string&, TMessageButtons, TMessageAnswer answer) override {
    return answer;
  }
  bool HasMainWindow() override { return true; }
  void RepaintMainWindow() override { m_vecCountsAtRepaint.push_back(m_Counter.Load()); }

  std::vector<uint32_t> m_vecCountsAtRepaint;

 private:
  const TBatchedCount& m_Counter;
  TEngineHost* m_pPrevious;
};

// 100 ms pass between any two readings.
class TSteppingClock : public TClock {
 public:
  uint64_t NowMs() const override { return m_nNowMs += 100; }

 private:
  mutable uint64_t m_nNowMs = 0;
};

}  // namespace

// Clearing a large table keeps the window alive: a repaint every 1024 slots
// once 600 ms have passed, the records freed so far already taken off the
// counter. Without a window the counter is left to the caller.
TEST_F(RandomRegister, ClearRepaintsTheWindowAndCountsDownTheFreedRecords) {
  map.Resize(4096, true);
  const uint32_t records = uint32_t(stored.size());
  TBatchedCount counter;
  counter.Reset(records);
  {
    TWindowHost host(counter);
    map.Clear(true, &counter, nullptr, false, 64, TSteppingClock());
    ASSERT_EQ(host.m_vecCountsAtRepaint.size(), 4u);  // after slots 1023, 2047, 3071 and 4095
    EXPECT_TRUE(std::is_sorted(host.m_vecCountsAtRepaint.rbegin(), host.m_vecCountsAtRepaint.rend()));
    EXPECT_LT(host.m_vecCountsAtRepaint.front(), records);
    EXPECT_EQ(host.m_vecCountsAtRepaint.back(), 0u);
  }
  for (const TBoard& board : stored) Insert(map, board, 1);
  counter.Reset(records);
  map.Clear(true, &counter, nullptr, false, 64, TSteppingClock());
  EXPECT_EQ(map.CountRecords(), 0u);
  EXPECT_EQ(counter.Load(), records);
}

TEST_F(RandomRegister, RemoveByBoundsTakesExactlyTheMatchingRecords) {
  // Values i + 1: MovesMate = i + 1 (low half), MovesNoMate = 0.
  uint32_t removed = map.RemoveByBounds(2500, 0);
  EXPECT_EQ(removed, 2500u);
  EXPECT_EQ(map.m_nResumeSlot, 0u);
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(Lookup(map, stored[i]) != nullptr, i >= 2500) << i;
}

// A walk that is stopped ends after its first slots (a clean-up walk over a
// full table took seconds after a stop); the next one resumes there and goes
// round, so that between them every match goes.
TEST_F(RandomRegister, RemoveByBoundsEndsEarlyOnAStopAndTheNextResumes) {
  constexpr uint32_t CHECK = TRegisterCombinedMap::STOP_CHECK_SLOTS;
  map.Resize(4 * CHECK, true);
  int asked = 0;
  const uint32_t first = map.RemoveByBounds(2500, 0, [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(map.m_nResumeSlot, CHECK);
  EXPECT_GT(first, 0u);
  EXPECT_LT(first, 2500u);
  EXPECT_EQ(first + map.RemoveByBounds(2500, 0, [] { return false; }), 2500u);
  EXPECT_EQ(map.m_nResumeSlot, 0u);
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(Lookup(map, stored[i]) != nullptr, i >= 2500) << i;
}

TEST(RegisterRemoval, SmallBucketLosesEveryMatchKeepingTheOrder) {
  TRegisterCombinedMap map;
  map.Resize(1, false);
  std::vector<TBoard> boards = DistinctBoards(4);
  const uint32_t values[] = {MakeRegisterValue(1, 0), MakeRegisterValue(0, 2), MakeRegisterValue(9, 0),
                             MakeRegisterValue(0, 1)};
  for (int i = 0; i < 4; ++i) Insert(map, boards[i], values[i]);
  EXPECT_EQ(map.RemoveInSlot(1, 2, 0), 3u);
  TRegisterSmallBucket* bucket = map.m_pSlots[0].SmallBucket();
  ASSERT_EQ(bucket->GetCount(), 1u);
  EXPECT_EQ(bucket->RecordAt(0)->MovesMate, 9);
}

TEST(RegisterRemoval, EmptiedSortedBucketShrinksToSixteenOnlyFromThirtyTwo) {
  EmptySortedBucketPool();
  for (int count : {64, 16}) {
    TRegisterCombinedMap map;
    map.Resize(1, false);
    for (const TBoard& board : DistinctBoards(count)) Insert(map, board, MakeRegisterValue(3, 0));
    TRegisterSortedBucket* bucket = map.m_pSlots[0].SortedBucket();
    ASSERT_EQ(bucket->m_nCapacity, uint64_t(count));
    EXPECT_EQ(map.RemoveInSlot(3, 0, 0), uint32_t(count));
    EXPECT_EQ(bucket->m_nLength, 0u);
    EXPECT_EQ(bucket->m_nCapacity, 16u);
  }
}

TEST(RegisterRemoval, RebuildKeepsTheRemainingRecordsSortedAndFound) {
  TRegisterCombinedMap map;
  map.Resize(1, false);
  std::vector<TBoard> boards = DistinctBoards(100);
  for (size_t i = 0; i < boards.size(); ++i) Insert(map, boards[i], MakeRegisterValue(uint16_t(i % 3), 0));
  EXPECT_EQ(map.RemoveInSlot(0, 0, 0), 34u);  // i % 3 == 0
  TRegisterSortedBucket* bucket = map.m_pSlots[0].SortedBucket();
  EXPECT_EQ(bucket->m_nLength, 66u);
  for (size_t i = 0; i < boards.size(); ++i) EXPECT_EQ(Lookup(map, boards[i]) != nullptr, i % 3 != 0) << i;
  EXPECT_EQ(map.RemoveInSlot(1, 0, 0), 33u);
  EXPECT_EQ(bucket->m_nLength, 33u);
}

TEST(RegisterStatistics, CountsEveryRecordOnceInEachMapOfItsTable) {
  EmptySortedBucketPool();
  TRegisterCombinedMap map;
  map.Resize(1, false);
  std::vector<TBoard> boards = DistinctBoards(10);
  for (size_t i = 0; i < boards.size(); ++i) Insert(map, boards[i], MakeRegisterValue(i < 4 ? 5 : 0, 7));
  TRegisterStatistics statistics;
  map.AddStatistics(statistics, false);
  EXPECT_EQ(statistics.m_nCapacity, 16u);
  EXPECT_EQ(statistics.m_mapMate[5], 4u);
  EXPECT_EQ(statistics.m_mapMate[0], 6u);
  EXPECT_EQ(statistics.m_mapNoMate[7], 10u);
  map.AddStatistics(statistics, true);
  EXPECT_EQ(statistics.m_mapDoubtful[7], 10u);
  EXPECT_EQ(statistics.m_mapNotDoubtful[5], 4u);
}

TEST(RegisterMap, ThreadsStoringUnderSlotLocksLoseNothing) {
  TRegisterCombinedMap map;
  map.Resize(64, false);  // few slots: threads meet in the same buckets
  std::vector<TBoard> boards = DistinctBoards(64 * 40);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (size_t i = t; i < boards.size(); i += 4) {
        Insert(map, boards[i], uint32_t(i));
        ASSERT_NE(Lookup(map, boards[i]), nullptr);
      }
    });
  for (auto& thread : threads) thread.join();
  for (size_t i = 0; i < boards.size(); ++i) ASSERT_EQ(Lookup(map, boards[i])->GetValue(), i);
}

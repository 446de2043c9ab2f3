#include "registers/temporary/aggregated_temporary_register.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/settings.h"
#include "problems/problem.h"
#include "registers/register_support.h"
#include "registers/rests_on.h"
#include "registers/temporary/temp_register_capacity.h"
#include "registers/temporary/tmpreg_file.h"
#include "support/scoped_setting.h"

namespace {

TEST(TempRegisterCapacity, GrowsWithTheStipulationAndTheMemoryBudget) {
  EXPECT_EQ(TempRegisterCapacity(14, false, 100000), 0x4000u);
  EXPECT_EQ(TempRegisterCapacity(22, false, 100000), 0x80000u);
  EXPECT_EQ(TempRegisterCapacity(23, false, 8192), 0x80000u);
  EXPECT_EQ(TempRegisterCapacity(23, false, 8193), 0x400000u);
  EXPECT_EQ(TempRegisterCapacity(23, true, 8193), 0x4000u);
}

constexpr TSpecialHeuristics WORD = 0x4;
constexpr uint32_t PARAMS = 7;

class TemporaryRegisterTest : public ::testing::Test {
 protected:
  TemporaryRegisterTest() {
    m_Register.Resize(0x400, false);
    m_Register.m_nMaxElements = 1000000;
  }
  TAggregatedTemporaryChessboardRegister m_Register;
  const TBoard m_P = TestBoard(1);

  TRegisterRecord Record(const TBoard& board) {
    TRegisterSlotLock lock(m_Register.m_Map, m_Register.m_Map.SlotIndexOf(RegisterHashOf(board.data())));
    const TRegisterRecord* record = lock.Slot().Find(board.data());
    return record ? *record : TRegisterRecord{};
  }
  uint8_t Lookup(uint16_t n) { return m_Register.Lookup(n, m_P.data(), WORD, PARAMS); }
};

TEST_F(TemporaryRegisterTest, MateDepthFallsAndNoMateDepthRises) {
  TChessboard position = PositionOf(m_P);
  EXPECT_EQ(m_Register.Insert(7, position, true), 1);
  EXPECT_EQ(m_Register.Insert(5, position, true), 0);
  EXPECT_EQ(m_Register.Insert(9, position, true), 0);
  EXPECT_EQ(Record(m_P).MovesMate, 5);
  TBoard other = TestBoard(2);
  TChessboard otherPosition = PositionOf(other);
  m_Register.Insert(5, otherPosition, false);
  m_Register.Insert(3, otherPosition, false);
  EXPECT_EQ(Record(other).MovesNoMate, 5);
  EXPECT_EQ(m_Register.GetCount(), 2u);
}

TEST_F(TemporaryRegisterTest, ExactResultsKeepBothDepthsAndAnswerByThem) {
  TChessboard position = PositionOf(m_P);
  position.m_nPass = 2;  // no special heuristics: results are exact
  m_Register.Insert(7, position, false);
  TRecordingHost host;
  g_bCheckTempRegCoherency = 1;
  m_Register.Insert(5, position, true);
  g_bCheckTempRegCoherency = 0;
  ASSERT_EQ(host.m_Messages.size(), 1u);
  EXPECT_NE(host.m_Messages[0].second.find("nMoves=5, bThereIsMate=1\nMovesMate=5, MovesNoMate=7"),
            std::string::npos);
  EXPECT_EQ(Lookup(5), REGISTER_NO_MATE);
  EXPECT_EQ(Lookup(7), REGISTER_NO_MATE);
  EXPECT_EQ(Lookup(9), REGISTER_MATE);
}

TEST_F(TemporaryRegisterTest, OutsideExactContextsTheNoMateDepthIsCut) {
  TChessboard position = PositionOf(m_P);
  m_Register.Insert(7, position, false);
  m_Register.Insert(5, position, true);
  EXPECT_EQ(Record(m_P).MovesNoMate, 3);
  m_Register.Insert(1, position, true);
  EXPECT_EQ(Record(m_P).MovesNoMate, 0);
}

TEST_F(TemporaryRegisterTest, ShortResultsWaitForTheSwitch) {
  m_Register.m_bStoreShortResults = false;
  EXPECT_EQ(m_Register.Insert(3, PositionOf(m_P), false), 0);
  EXPECT_EQ(m_Register.Insert(4, PositionOf(m_P), false), 1);
}

TEST_F(TemporaryRegisterTest, QuickerMateBound) {
  TChessboard position = PositionOf(m_P);
  m_Register.Insert(7, position, true);
  m_Register.Insert(3, position, false);
  const uint32_t hash = RegisterHashOf(m_P.data());
  EXPECT_EQ(m_Register.TOwnTable::LookupWithQuickerMateBound(5, 7, m_P.data(), hash).m_nResult, 2);
  EXPECT_EQ(m_Register.TOwnTable::LookupWithQuickerMateBound(5, 9, m_P.data(), hash).m_nResult, 2);
  EXPECT_EQ(m_Register.TOwnTable::LookupWithQuickerMateBound(5, 5, m_P.data(), hash).m_nResult,
            REGISTER_UNKNOWN);
}

TEST_F(TemporaryRegisterTest, RemoveNMoversByKind) {
  TBoard shallow = TestBoard(2), deep = TestBoard(3);
  m_Register.Insert(5, PositionOf(shallow), false);
  m_Register.Insert(7, PositionOf(deep), true);
  EXPECT_EQ(m_Register.TOwnTable::RemoveNMovers(5), 1u);
  EXPECT_EQ(m_Register.GetCount(), 1u);
  EXPECT_EQ(Record(deep).MovesMate, 7);

  m_Register.InsertIntoSubregister(1, m_P.data(), WORD, PARAMS, false);      // mate mark 1
  m_Register.InsertIntoSubregister(4, shallow.data(), WORD, PARAMS, true);   // no mate 4
  EXPECT_EQ(m_Register.GetDoubtfulCount(), 2u);
  EXPECT_EQ(m_Register.m_mapSubRegisters.begin()->second->RemoveNMovers(1), 1u);
  EXPECT_EQ(m_Register.GetDoubtfulCount(), 1u);
}

TEST_F(TemporaryRegisterTest, DoubtfulNoMateComesFromTheSubRegisterOfTheSetting) {
  m_Register.InsertNoMateIntoSubregister(7, m_P.data(), WORD, PARAMS);
  EXPECT_EQ(Lookup(5), REGISTER_DOUBTFUL_NO_MATE);
  EXPECT_EQ(Lookup(9), REGISTER_UNKNOWN);
  EXPECT_EQ(m_Register.Lookup(5, m_P.data(), WORD, PARAMS + 1), REGISTER_UNKNOWN);
  m_Register.Insert(5, PositionOf(m_P), true);  // the own table answers first
  EXPECT_EQ(Lookup(5), REGISTER_MATE);
  EXPECT_EQ(m_Register.LookupInSubregister(5, 9, m_P.data(), WORD, PARAMS), REGISTER_NO_MATE);
  EXPECT_EQ(m_Register.LookupInSubregister(5, 9, m_P.data(), WORD, PARAMS + 1), REGISTER_DOUBTFUL_NO_MATE);
}

TEST_F(TemporaryRegisterTest, ShortestMateDepthStepsDownWhileTheTableAnswersMate) {
  TChessboard position = PositionOf(m_P);
  m_Register.Insert(9, position, true);
  m_Register.Insert(7, position, true);
  EXPECT_EQ(m_Register.FindShortestMateDepth(9, m_P.data(), WORD, PARAMS), 7);
  m_Register.Insert(5, position, false);
  EXPECT_EQ(m_Register.FindShortestMateDepth(9, m_P.data(), WORD, PARAMS), 7);
  EXPECT_EQ(m_Register.FindShortestMateDepth(5, m_P.data(), WORD, PARAMS), 0);
  EXPECT_EQ(m_Register.FindShortestMateDepth(9, TestBoard(9).data(), WORD, PARAMS), -2);
}

TEST_F(TemporaryRegisterTest, SecondRemoveDoubtfulEmptiesTheSubRegister) {
  m_Register.IncrementSubregisterUseCount(WORD, PARAMS);
  for (uint32_t i = 0; i < 5; ++i) m_Register.InsertNoMateIntoSubregister(7, TestBoard(i).data(), WORD, PARAMS);
  EXPECT_EQ(m_Register.RemoveDoubtful(WORD, PARAMS), 0u);
  EXPECT_EQ(m_Register.GetDoubtfulCount(), 5u);
  EXPECT_EQ(m_Register.RemoveDoubtful(WORD, PARAMS), 5u);
  EXPECT_EQ(m_Register.GetDoubtfulCount(), 0u);
  EXPECT_EQ(Lookup(5), REGISTER_UNKNOWN);
  EXPECT_EQ(m_Register.m_mapSubRegisters.size(), 1u);  // kept, empty
}

TEST_F(TemporaryRegisterTest, ClearModes) {
  m_Register.Insert(5, PositionOf(m_P), true);
  m_Register.InsertNoMateIntoSubregister(7, TestBoard(2).data(), WORD, PARAMS);
  m_Register.IncrementSubregisterUseCount(WORD, PARAMS);
  m_Register.Clear(-1);
  EXPECT_EQ(m_Register.GetCount(), 1u);
  EXPECT_TRUE(m_Register.m_mapSubRegisters.empty());
  EXPECT_EQ(m_Register.m_mapUseCounts.size(), 1u);
  m_Register.Clear(0);
  EXPECT_EQ(m_Register.GetCount(), 0u);
  EXPECT_EQ(m_Register.m_Map.m_pSlots, nullptr);
  EXPECT_EQ(Lookup(5), REGISTER_UNKNOWN);  // no slot array: nothing known
}

// The clear at the end of a stopped console run leaves nothing a next run
// could read: no record, no sub-register, no mark of a loaded file; the
// register fills again after the next Resize.
TEST_F(TemporaryRegisterTest, ClearKeepingStorageEmptiesTheRegisterForTheNextRun) {
  for (int i = 1; i <= 3000; ++i) m_Register.Insert(5, PositionOf(TestBoard(i)), true);  // sorted buckets
  m_Register.InsertNoMateIntoSubregister(7, TestBoard(2).data(), WORD, PARAMS);
  m_Register.m_bFileRecordMet = 1;
  m_Register.ClearKeepingStorage();
  EXPECT_EQ(m_Register.GetCount(), 0u);
  EXPECT_EQ(m_Register.GetDoubtfulCount(), 0u);
  EXPECT_TRUE(m_Register.m_mapSubRegisters.empty());
  EXPECT_EQ(m_Register.m_bFileRecordMet.load(), 0);
  m_Register.Resize(0x400, false);
  EXPECT_EQ(m_Register.m_Map.CountRecords(), 0u);
  EXPECT_EQ(Lookup(5), REGISTER_UNKNOWN);
  m_Register.Insert(5, PositionOf(m_P), true);
  EXPECT_EQ(m_Register.GetCount(), 1u);
  EXPECT_EQ(Lookup(5), 1);
}

TEST_F(TemporaryRegisterTest, SwapExchangesTheRecordsOnly) {
  TAggregatedTemporaryChessboardRegister local;
  local.Resize(0x40, false);
  m_Register.Insert(5, PositionOf(m_P), true);
  m_Register.m_nMaxElements = 77;
  m_Register.Swap(local);
  EXPECT_EQ(m_Register.GetCount(), 0u);
  EXPECT_EQ(local.GetCount(), 1u);
  EXPECT_EQ(m_Register.m_nMaxElements, 77u);
  EXPECT_EQ(local.m_Map.m_nCapacity, 0x400u);
}

// A record a file brought carries the file's mark through the run's updates
// and a rehash, and only a lookup that such a record answers notes that the
// run read the file; from then on what the run stored may rest on it, so
// every record counts, until the register is emptied.
TEST_F(TemporaryRegisterTest, OnlyARecordAFileBroughtNotesTheFile) {
  const TBoard loaded = TestBoard(2), loadedDoubtful = TestBoard(3), doubtful = TestBoard(4);
  const auto notedAndReset = [&] {
    const bool noted = m_Register.m_bLoadedRecordFound.exchange(0) != 0;
    EXPECT_EQ(noted, (g_nRunRestsOn.exchange(0) & RESTS_ON_LOADED_REGISTER) != 0);
    return noted;
  };
  g_nRunRestsOn = 0;
  m_Register.Insert(5, PositionOf(m_P), true);
  m_Register.InsertNoMateIntoSubregister(7, doubtful.data(), WORD, PARAMS);
  m_Register.InsertLoadedRecords(9, loaded.data(), true);
  m_Register.InsertLoadedIntoSubregister(SubRegisterKey(WORD, PARAMS), 7, loadedDoubtful.data(), true);
  m_Register.Insert(7, PositionOf(loaded), true);  // the run's own count, in the file's record
  m_Register.Resize(0x800, true);
  EXPECT_EQ(Record(m_P).m_bFromFile, 0);
  EXPECT_EQ(Record(loaded).m_bFromFile, 1);
  EXPECT_EQ(Record(loaded).MovesMate, 7);

  EXPECT_EQ(Lookup(5), REGISTER_MATE);
  EXPECT_EQ(m_Register.Lookup(7, doubtful.data(), WORD, PARAMS), REGISTER_DOUBTFUL_NO_MATE);
  EXPECT_FALSE(notedAndReset());
  EXPECT_EQ(m_Register.Lookup(5, loaded.data(), WORD, PARAMS), REGISTER_UNKNOWN);  // no answer: nothing read
  EXPECT_FALSE(notedAndReset());
  EXPECT_EQ(m_Register.Lookup(7, loadedDoubtful.data(), WORD, PARAMS), REGISTER_DOUBTFUL_NO_MATE);
  EXPECT_TRUE(notedAndReset());
  EXPECT_EQ(Lookup(5), REGISTER_MATE);  // stored after the file was read
  EXPECT_TRUE(notedAndReset());

  m_Register.Clear(TEMPREG_CLEAR_ALL);
  m_Register.Resize(0x400, false);
  m_Register.Insert(5, PositionOf(m_P), true);
  EXPECT_EQ(Lookup(5), REGISTER_MATE);
  EXPECT_FALSE(notedAndReset());
  m_Register.InsertLoadedRecords(9, loaded.data(), true);
  EXPECT_EQ(m_Register.Lookup(9, loaded.data(), WORD, PARAMS), REGISTER_MATE);
  EXPECT_TRUE(notedAndReset());
}

// The file's mark is no part of the counts a file keeps; a no-mate count
// beyond the record's field (only a file gives one) is kept as its largest.
TEST_F(TemporaryRegisterTest, AFilesRecordSavesItsCountsAlone) {
  m_Register.InsertLoadedRecords(40000, m_P.data(), false);
  const TRegisterRecord record = Record(m_P);
  EXPECT_EQ(record.MovesNoMate, MAX_RECORD_NO_MATE_PLIES);
  EXPECT_EQ(record.m_bFromFile, 1);
  EXPECT_EQ(Lookup(599), REGISTER_NO_MATE);
  uint8_t encoded[TMPREG_RECORD_BYTES];
  EncodeTmpRegRecord(encoded, record);
  EXPECT_EQ(ReadLE<uint16_t>(encoded + 2), MAX_RECORD_NO_MATE_PLIES);
}

// Clean-up under a small quota: the shallowest results go first.
class RegisterCleanupTest : public ::testing::Test {
 protected:
  RegisterCleanupTest() : m_Register(m_Clock) {
    m_Register.Resize(0x400, false);
    g_nLastRemovedMoveCount = 0;
  }
  TManualClock m_Clock{1000};
  TAggregatedTemporaryChessboardRegister m_Register;
};

TEST_F(RegisterCleanupTest, RemovesShallowLevelsAndKeepsTheDeepOnes) {
  // 6000 records at 5 and 6 plies, 6000 at 15 plies; room for 10000.
  m_Register.m_nMaxElements = 1000000;
  for (uint32_t i = 0; i < 6000; ++i) m_Register.Insert(i % 2 ? 5 : 6, PositionOf(TestBoard(i)), false);
  for (uint32_t i = 6000; i < 12000; ++i) m_Register.Insert(15, PositionOf(TestBoard(i)), true);
  m_Register.m_nMaxElements = 10000;
  m_Clock.AdvanceMs(1000);
  EXPECT_TRUE(m_Register.EmptySomeDataWhenRegisterFull(false));
  EXPECT_EQ(m_Register.GetCount(), 6000u);
  EXPECT_EQ(m_Register.Lookup(15, TestBoard(7000).data(), 0, 0), REGISTER_MATE);
  EXPECT_EQ(m_Register.Lookup(5, TestBoard(1).data(), 0, 0), REGISTER_UNKNOWN);
  EXPECT_EQ(g_nLastRemovedMoveCount, 7);  // the 6-ply results went with the step (7, 6)
}

TEST_F(RegisterCleanupTest, StartsTwoPliesBelowWhereTheLastOneStopped) {
  // 6000 records at 5 plies and 6000 at 7. From scratch the first step (5, 4)
  // frees enough; after a clean-up that reached 9 the first step is (7, 6),
  // which takes both levels.
  for (int16_t last : {0, 9}) {
    m_Register.m_nMaxElements = 1000000;
    for (uint32_t i = 0; i < 6000; ++i) m_Register.Insert(5, PositionOf(TestBoard(i)), false);
    for (uint32_t i = 6000; i < 12000; ++i) m_Register.Insert(7, PositionOf(TestBoard(i)), false);
    m_Register.m_nMaxElements = 10000;
    g_nLastRemovedMoveCount = last;
    m_Clock.AdvanceMs(1000);
    m_Register.EmptySomeDataWhenRegisterFull(false);
    EXPECT_EQ(m_Register.GetCount(), last == 0 ? 6000u : 0u);
    EXPECT_EQ(g_nLastRemovedMoveCount, last == 0 ? 5 : 7);
    m_Register.Clear(0);
    m_Register.Resize(0x400, false);
  }
}

TEST_F(RegisterCleanupTest, UnusedDoubtfulResultsGoFirst) {
  m_Register.m_nMaxElements = 1000000;
  for (uint32_t i = 0; i < 5000; ++i) m_Register.InsertNoMateIntoSubregister(9, TestBoard(i).data(), WORD, PARAMS);
  m_Register.RemoveDoubtful(WORD, PARAMS);  // the setting's count becomes known, at 0
  for (uint32_t i = 0; i < 5000; ++i) m_Register.InsertNoMateIntoSubregister(9, TestBoard(i).data(), WORD, PARAMS);
  m_Register.Insert(15, PositionOf(TestBoard(1)), true);
  m_Register.m_nMaxElements = 4000;
  m_Clock.AdvanceMs(1000);
  m_Register.EmptySomeDataWhenRegisterFull(false);
  EXPECT_EQ(m_Register.GetDoubtfulCount(), 0u);
  EXPECT_EQ(m_Register.GetCount(), 1u);
}

// A full register that its clean-up leaves full (the last one ended moments
// ago, or another thread's runs) adds no record and makes no sub-register,
// but keeps the records it holds up to date; StoreInFullRegister adds them
// while another thread cleans, the earlier rule.
TEST_F(RegisterCleanupTest, FullRegisterOnlyUpdatesUntilItHasRoom) {
  m_Register.m_nMaxElements = 1000000;
  for (uint32_t i = 0; i < 100; ++i) m_Register.Insert(15, PositionOf(TestBoard(i)), false);
  m_Register.m_nMaxElements = 100;
  m_Register.m_nLastCleanupTick = m_Clock.NowMs();
  EXPECT_EQ(m_Register.Insert(15, PositionOf(TestBoard(100)), false), 0);
  m_Register.InsertNoMateIntoSubregister(9, TestBoard(101).data(), WORD, PARAMS);
  m_Register.Insert(17, PositionOf(TestBoard(1)), false);
  EXPECT_EQ(m_Register.Lookup(17, TestBoard(1).data(), 0, 0), REGISTER_NO_MATE);
  EXPECT_EQ(m_Register.Lookup(15, TestBoard(100).data(), 0, 0), REGISTER_UNKNOWN);
  EXPECT_TRUE(m_Register.m_mapSubRegisters.empty());
  m_Clock.AdvanceMs(1000);
  const TScopedSetting cleaning(g_bRegisterCleanupRunning, 1);
  EXPECT_EQ(m_Register.Insert(15, PositionOf(TestBoard(102)), false), 0);
  EXPECT_EQ(m_Register.GetCount(), 100u);
  const TScopedSetting earlierRule(g_bStoreInFullRegister, 1);
  EXPECT_EQ(m_Register.Insert(15, PositionOf(TestBoard(103)), false), 1);
}

// Many threads storing while a clean-up runs elsewhere (one that takes long
// under a 32-thread load): the count stays at the quota, give or take one
// record a thread, where it grew without bound.
TEST_F(RegisterCleanupTest, ThreadsStoringDuringAnotherCleanUpKeepTheCountAtTheQuota) {
  constexpr uint32_t MAX = 3000, THREADS = 8, POSITIONS = 2000;
  m_Register.m_nMaxElements = MAX;
  m_Register.m_nLastCleanupTick = m_Clock.NowMs();
  const TScopedSetting cleaning(g_bRegisterCleanupRunning, 1);
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < THREADS; ++t)
    threads.emplace_back([this, t] {
      for (uint32_t i = 0; i < POSITIONS; ++i) {
        const TBoard board = TestBoard(t * POSITIONS + i);
        m_Register.Insert(15, PositionOf(board, 15), false);
        m_Register.InsertNoMateIntoSubregister(9, board.data(), WORD, PARAMS);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_GE(m_Register.GetCount(), MAX);
  EXPECT_LE(m_Register.GetCount(), MAX + THREADS);
}

// A stop for all the problem's threads ends the clean-up's walk over a
// table early, so that the run's end does not wait for it.
TEST(RegisterCleanupStop, AStopForAllEndsTheRemovalWalkEarly) {
  TProblem problem;
  TAggregatedTemporaryChessboardRegister& reg = problem.m_tempRegister;
  reg.Resize(4 * TRegisterCombinedMap::STOP_CHECK_SLOTS, false);
  reg.m_nMaxElements = 1000000;
  constexpr uint32_t RECORDS = 20000;
  for (uint32_t i = 0; i < RECORDS; ++i) reg.Insert(5, PositionOf(TestBoard(i)), false);
  ASSERT_TRUE(problem.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL));
  const uint32_t removed = reg.RemoveNMovers(5);
  EXPECT_GT(removed, 0u);
  EXPECT_LT(removed, RECORDS / 2);
  EXPECT_EQ(reg.GetCount(), RECORDS - removed);
}

TEST_F(RegisterCleanupTest, RunsAtMostOnceIn64Milliseconds) {
  m_Register.m_nMaxElements = 1000000;
  for (uint32_t i = 0; i < 100; ++i) m_Register.Insert(5, PositionOf(TestBoard(i)), false);
  m_Register.m_nMaxElements = 10;
  m_Register.m_nLastCleanupTick = m_Clock.NowMs();
  m_Clock.AdvanceMs(64);
  EXPECT_TRUE(m_Register.EmptySomeDataWhenRegisterFull(false));
  EXPECT_EQ(m_Register.GetCount(), 100u);
  m_Clock.AdvanceMs(1);
  EXPECT_TRUE(m_Register.EmptySomeDataWhenRegisterFull(false));
  EXPECT_EQ(m_Register.GetCount(), 0u);
}

}  // namespace

namespace {

// A sub-register of one heuristic setting, storing through InsertResult.
class SubRegisterInsertResult : public ::testing::Test {
 protected:
  SubRegisterInsertResult() : m_Register(m_Clock) {
    m_Register.Resize(1, false);  // one slot: every position shares its bucket
    m_Register.m_nMaxElements = 1000000;
    m_Register.InsertNoMateIntoSubregister(9, TestBoard(1000).data(), WORD, PARAMS);
    m_pSub = m_Register.m_mapSubRegisters.begin()->second.get();
  }

  TRegisterRecord Record(const TBoard& board) {
    TRegisterSlotLock lock(m_pSub->m_Map, m_pSub->m_Map.SlotIndexOf(RegisterHashOf(board.data())));
    const TRegisterRecord* record = lock.Slot().Find(board.data());
    return record ? *record : TRegisterRecord{};
  }

  TManualClock m_Clock{1000};
  TAggregatedTemporaryChessboardRegister m_Register;
  TAggregatedTemporaryChessboardRegister::TSubRegister* m_pSub = nullptr;
};

TEST_F(SubRegisterInsertResult, KeepsTheLargerDepthOfEachKind) {
  const TBoard p = TestBoard(1);
  m_pSub->m_bStoreShortResults = false;
  EXPECT_FALSE(m_pSub->InsertResult(3, p.data(), true));  // short results wait for the switch
  EXPECT_EQ(Record(p).MovesMate, 0);
  m_pSub->m_bStoreShortResults = true;
  EXPECT_TRUE(m_pSub->InsertResult(5, p.data(), true));
  EXPECT_FALSE(m_pSub->InsertResult(7, p.data(), true));
  EXPECT_FALSE(m_pSub->InsertResult(5, p.data(), true));
  EXPECT_FALSE(m_pSub->InsertResult(4, p.data(), false));  // a no-mate beside the mate
  EXPECT_EQ(Record(p).MovesMate, 7);
  EXPECT_EQ(Record(p).MovesNoMate, 4);
}

TEST_F(SubRegisterInsertResult, NinthPositionOfASlotTurnsItsBucketIntoASortedMap) {
  // The fixture's record and seven more fill the list bucket.
  for (uint32_t i = 1; i < 8; ++i) EXPECT_TRUE(m_pSub->InsertResult(5, TestBoard(i).data(), true));
  EXPECT_FALSE(m_pSub->m_Map.SlotAt(0).IsSorted());
  EXPECT_TRUE(m_pSub->InsertResult(5, TestBoard(8).data(), true));
  EXPECT_TRUE(m_pSub->m_Map.SlotAt(0).IsSorted());
  for (uint32_t i = 1; i <= 8; ++i) EXPECT_EQ(Record(TestBoard(i)).MovesMate, 5) << i;
  EXPECT_EQ(Record(TestBoard(1000)).MovesNoMate, 9);
}

TEST_F(SubRegisterInsertResult, FullRegisterCleansUpAndStillInserts) {
  m_Register.Resize(0x400, false);
  for (uint32_t i = 0; i < 100; ++i) m_Register.Insert(5, PositionOf(TestBoard(i)), false);
  m_Register.m_nMaxElements = 50;
  m_pSub->m_nMaxElements = 50;
  m_Clock.AdvanceMs(1000);
  EXPECT_TRUE(m_pSub->InsertResult(9, TestBoard(2000).data(), true));
  EXPECT_LT(m_Register.GetCount(), 50u);
  EXPECT_EQ(Record(TestBoard(2000)).MovesMate, 9);
}

}  // namespace

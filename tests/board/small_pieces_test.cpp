/*
 * Tests the small building blocks the board code rests on: the exception, lock guards, square
 * sets, language choice and move ordering. The lock tests watch a guard from outside, by counting
 * calls or by trying the lock from other threads. The ordering tests check that signed and
 * unsigned readings of a score differ as intended and that ties keep their original order, since
 * the search depends on both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "board/moves/move.h"
#include "board/types.h"
#include "platform/sync.h"
#include "support/positions.h"

namespace {

// A lockable that counts what the guard does to it.
struct TCountingSection {
  int locks = 0, unlocks = 0;
  void lock() { ++locks; }
  void unlock() { ++unlocks; }
  // The raised count converts to true, so an attempt succeeds and is counted as a lock.
  bool try_lock() { return ++locks; }
};

TSquareSet SetOf(std::initializer_list<const char*> squares) {
  TSquareSet set;
  for (const char* square : squares) set.AddUnique(static_cast<TSquare>(SquareOf(square)));
  return set;
}

}  // namespace

TEST(ChessException, CarriesItsMessage) {
  try {
    throw ChessException("Illegal number of kings.");
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Illegal number of kings.");
    ChessException copy = dynamic_cast<const ChessException&>(error);
    EXPECT_EQ(copy.Message(), "Illegal number of kings.");
  }
}

TEST(CriticalSectionGuard, LeavesOnceAndOnlyWhatItEntered) {
  TCountingSection section;
  { TCriticalSectionGuard guard(section, false); }
  // A guard told not to enter must not unlock in its destructor either.
  EXPECT_EQ(section.unlocks, 0);
  {
    TCriticalSectionGuard guard(section, true);
    guard.Leave();
    EXPECT_EQ(section.unlocks, 1);
  }
  // Leave gave up the guard's hold, so the destructor adds no second unlock.
  EXPECT_EQ(section.unlocks, 1);
  {
    TCriticalSectionGuard guard(section, true);
    guard.LeaveNow();
  }
  // Of the three guards only the two built with true entered.
  EXPECT_EQ(section.locks, 2);
  EXPECT_EQ(section.unlocks, 2);
}

TEST(CriticalSectionGuard, HoldsAPlatformCriticalSection) {
  TCriticalSection section(2000);
  // The probe needs a thread of its own, because a critical section lets the thread that already
  // owns it enter again. It leaves at once after a success, so the probe does not change the state
  // it measures.
  auto enterableFromAnotherThread = [&] {
    bool entered = false;
    std::thread([&] {
      entered = section.TryEnter();
      if (entered) section.Leave();
    }).join();
    return entered;
  };
  {
    TCriticalSectionGuard guard(section, true);
    EXPECT_FALSE(enterableFromAnotherThread());
  }
  EXPECT_TRUE(enterableFromAnotherThread());
}

// Many threads take the lock at once, over and over, as the pass workers of
// a 32-thread solve do: every one gets it every time, never two at a time,
// and it is free afterwards.
TEST(GlobalSpinLock, EveryContenderGetsItAndNeverTwoAtATime) {
  constexpr int THREADS = 48, ROUNDS = 4000;
  int shared = 0;
  // The waiting count starts at the number of threads and each worker takes one off, so none
  // begins its rounds before the last has started; otherwise early threads could finish without
  // contention.
  std::atomic<int> inside{0}, overlaps{0}, waiting{THREADS};
  auto work = [&] {
    waiting.fetch_sub(1);
    while (waiting.load() > 0) std::this_thread::yield();
    for (int i = 0; i < ROUNDS; ++i) {
      TGlobalSpinLockGuard guard;
      AcquireGlobalSpinLock(guard);
      if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
      // A plain int on purpose: two threads inside at once could lose an update, and the total
      // would fall short of 48 * 4000 = 192000.
      shared = shared + 1;
      // Has to come before the guard's destructor frees the lock at the end of the round, or the
      // next holder could see a false overlap.
      inside.fetch_sub(1);
    }
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i) threads.emplace_back(work);
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared, THREADS * ROUNDS);
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(g_nGlobalSpinCounter.load(), 0);
}

TEST(SquareSet, AddUniqueEqualsAndMerge) {
  TSquareSet set = SetOf({"a1", "b2"});
  TSquare* entry = set.AddUnique(static_cast<TSquare>(SquareOf("a1")));
  // Adding a square already present returns its existing entry and leaves the count at 2.
  EXPECT_EQ(entry, &set.m_aSquares[0]);
  EXPECT_EQ(set.m_nCount, 2);
  EXPECT_TRUE(set.Equals(SetOf({"b2", "a1"})));
  EXPECT_FALSE(SetOf({"a1"}).Equals(set));
  EXPECT_TRUE(TSquareSet{}.Equals(TSquareSet{}));

  TSquareSet merged = SetOf({"c3"});
  merged.Merge(SetOf({"b2", "c3", "d4"}));
  EXPECT_EQ(merged.m_nCount, 3);
  // New squares are appended in the order of the merged set and c3 is skipped, giving c3, b2, d4.
  EXPECT_EQ(merged.m_aSquares[1], SquareOf("b2"));
  EXPECT_EQ(merged.m_aSquares[2], SquareOf("d4"));
  merged.Clear();
  EXPECT_FALSE(merged.Contains(static_cast<TSquare>(SquareOf("c3"))));
}

TEST(SquareSet, FullSetRefusesNewSquares) {
  TSquareSet set;
  for (int square = 0; square < TSquareSet::CAPACITY; ++square) ASSERT_NE(set.AddUnique(square), nullptr);
  EXPECT_EQ(set.AddUnique(40), nullptr);
  // A full set still finds a member, so null means that a new square had no room, not merely that
  // the set is full.
  EXPECT_NE(set.AddUnique(3), nullptr);
  EXPECT_EQ(set.m_nCount, TSquareSet::CAPACITY);

  TSquareList64 list;
  for (int square = 0; square < 64; ++square) list.AddUnique(static_cast<TSquare>(square));
  EXPECT_EQ(list.m_nCount, 64);
  EXPECT_TRUE(list.Contains(63));
}

TEST(SelectLangText, PicksByLanguageWithEnglishAsDefault) {
  // The language is a global shared with other tests, so it is put back at the end.
  int32_t saved = g_nLanguageId;
  for (auto [language, expected] : {std::pair{0, "pl"}, {1, "en"}, {2, "uk"}, {5, "en"}}) {
    g_nLanguageId = language;
    EXPECT_STREQ(SelectLangText("pl", "en", "uk"), expected);
  }
  g_nLanguageId = saved;
}

TEST(MoveOrder, ComparatorsOrderByUnsignedAndSignedScore) {
  TMove moves[] = {{0, 1, 0, -1}, {0, 2, 0, 127}, {0, 3, 0, 5}, {0, 4, 0, -128}};
  // Read as unsigned bytes, -128 is 128 and -1 is 255, so both sort behind 127.
  std::qsort(moves, 4, sizeof(TMove), CompareMovesByScore);
  EXPECT_EQ(moves[0].m_Priority, 5);
  EXPECT_EQ(moves[1].m_Priority, 127);
  EXPECT_EQ(moves[2].m_Priority, -128);
  EXPECT_EQ(moves[3].m_Priority, -1);
  std::qsort(moves, 4, sizeof(TMove), CompareMovesBySignedScore);
  EXPECT_EQ(moves[0].m_Priority, -128);
  EXPECT_EQ(moves[1].m_Priority, -1);
  EXPECT_EQ(moves[3].m_Priority, 127);
  EXPECT_TRUE(MoveScoreLess(moves[1], moves[2]));
  // A move is not less than itself, as std::stable_sort requires of its comparison.
  EXPECT_FALSE(MoveScoreLess(moves[2], moves[2]));
}

// The search's order of equal scores must not depend on which sort ran:
// lists on both sides of the insertion limit, with few distinct scores so
// that ties abound, come out as std::stable_sort leaves them.
TEST(MoveOrder, StableSortMovesMatchesTheStandardStableSort) {
  std::srand(7);
  for (int length : {0, 1, 2, 63, 64, 65, 200}) {
    std::vector<TMove> moves(static_cast<size_t>(length));
    // From and To together record the starting index, for example 130 as 2 and 2, so a swapped tie
    // shows up. Only seven scores occur, -3 to 3.
    for (int i = 0; i < length; ++i)
      moves[size_t(i)] = {TSquare(i % 64), TSquare(i / 64), 0, int8_t(std::rand() % 7 - 3)};
    std::vector<TMove> expected = moves;
    std::stable_sort(expected.begin(), expected.end(), MoveScoreLess);
    StableSortMoves(moves.data(), moves.data() + length);
    for (int i = 0; i < length; ++i) {
      EXPECT_EQ(moves[size_t(i)].m_From, expected[size_t(i)].m_From) << "length " << length << " index " << i;
      EXPECT_EQ(moves[size_t(i)].m_To, expected[size_t(i)].m_To) << "length " << length << " index " << i;
    }
  }
  // An unsigned key puts the negative scores last.
  TMove moves[] = {{0, 1, 0, -1}, {0, 2, 0, 3}, {0, 3, 0, -1}, {0, 4, 0, 3}};
  // Both moves scored 3 come first and both scored -1, read as 255, come last; within each pair
  // the earlier entry stays ahead, giving 2, 4, 1, 3.
  StableSortMoves(moves, moves + 4,
                  [](const TMove& a, const TMove& b) { return uint8_t(a.m_Priority) < uint8_t(b.m_Priority); });
  EXPECT_EQ(moves[0].m_To, 2);
  EXPECT_EQ(moves[1].m_To, 4);
  EXPECT_EQ(moves[2].m_To, 1);
  EXPECT_EQ(moves[3].m_To, 3);
}

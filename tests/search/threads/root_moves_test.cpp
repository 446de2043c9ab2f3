#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "search/threads/pass_driver.h"

namespace {

// A root with n first moves a1-a2, a1-a3, ... and the given pass counts and
// states.
class RootMoves : public ::testing::Test {
 protected:
  TMultithreadedRootChessboard m_Root{4, 4};

  void Fill(std::vector<uint8_t> passes, std::vector<int8_t> states = {}) {
    std::vector<TMove> moves;
    for (size_t i = 0; i < passes.size(); ++i) moves.push_back(TMove{0, TSquare(8 + i), 0, 0});
    m_Root.FillRootMoves(moves.data(), uint8_t(moves.size()));
    m_Root.m_vecMovePasses = passes;
    if (!states.empty()) m_Root.m_vecMoveState = states;
  }
  int Take(uint8_t passIndex, bool bAllowSame = true) {
    const auto taken = m_Root.TakeFirstMove(passIndex, {.m_bAllowSame = bAllowSame});
    return taken ? taken->m_nIndex : -1;
  }
};

TEST_F(RootMoves, FillingMarksEveryMoveNotExamined) {
  Fill({0, 0, 0});
  EXPECT_EQ(m_Root.m_vecMoveState, (std::vector<int8_t>{-2, -2, -2}));
  EXPECT_EQ(m_Root.m_vecMoveThreads, (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(m_Root.m_RootMoves.size(), 3u);
}

TEST_F(RootMoves, TakingRule) {
  struct TCase {
    const char* m_sName;
    std::vector<uint8_t> m_Passes;
    std::vector<uint8_t> m_Threads;
    std::vector<int8_t> m_States;
    uint8_t m_nPassIndex;
    bool m_bAllowSame;
    int m_nExpected;
  };
  const TCase cases[] = {
      {"a move no pass started on comes first", {1, 0, 0}, {1, 0, 0}, {-1, -2, -2}, 0, true, 1},
      {"fewest passes, first in list order", {2, 1, 1, 3}, {0, 0, 0, 0}, {-1, -1, -1, -1}, 0, true, 1},
      {"decided moves are never taken", {0, 1, 0}, {0, 0, 0}, {1, -1, 0}, 0, true, 1},
      {"a move under analysis is shared when allowed", {1, 2}, {1, 0}, {-1, -1}, 0, true, 0},
      {"and skipped otherwise", {1, 2}, {1, 0}, {-1, -1}, 0, false, 1},
      {"pass index 2 never takes a move of 0 or 1 passes", {0, 1, 2}, {0, 0, 0}, {-2, -1, -1}, 2, true, 2},
      {"nothing qualifies", {0, 1}, {0, 0}, {-2, -1}, 2, true, -1},
      {"nothing undecided", {3, 3}, {0, 0}, {0, 1}, 0, true, -1},
  };
  for (const TCase& entry : cases) {
    Fill(entry.m_Passes, entry.m_States);
    m_Root.m_vecMoveThreads = entry.m_Threads;
    EXPECT_EQ(Take(entry.m_nPassIndex, entry.m_bAllowSame), entry.m_nExpected) << entry.m_sName;
  }
}

// From the second pass on the move that needed the most positions in the
// pass before is taken first; the first pass keeps list order, and so does
// every pass without the longest-first rule.
TEST_F(RootMoves, LongestMoveOfThePassBeforeIsTakenFirst) {
  auto takingOrder = [&](std::vector<uint8_t> passes, std::vector<uint64_t> positions, bool bLongestFirst) {
    Fill(passes, std::vector<int8_t>(passes.size(), -1));
    m_Root.m_vecMovePositions = positions;
    std::vector<int> order;
    while (const auto taken = m_Root.TakeFirstMove(1, {.m_bAllowSame = false, .m_bLongestFirst = bLongestFirst}))
      order.push_back(taken->m_nIndex);
    return order;
  };
  EXPECT_EQ(takingOrder({1, 1, 1, 1}, {5, 900, 20, 900}, true), (std::vector<int>{1, 3, 2, 0})) << "ties in list order";
  EXPECT_EQ(takingOrder({1, 1, 1, 1}, {5, 900, 20, 900}, false), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(takingOrder({2, 1, 1}, {900, 5, 20}, true), (std::vector<int>{2, 1, 0})) << "fewest passes still first";

  Fill({0, 0, 0});
  m_Root.m_vecMovePositions = {1, 2, 3};
  EXPECT_EQ(Take(0), 0) << "the first pass keeps list order";
}

// Two threads share a move only while no move of as few passes is free; the
// list-order rule takes the first of equal counts, analysed or not.
TEST_F(RootMoves, AFreeMoveComesBeforeASharedOne) {
  auto take = [&](std::vector<uint8_t> threads, bool bLongestFirst) {
    Fill({1, 1, 2}, {-1, -1, -1});
    m_Root.m_vecMoveThreads = threads;
    m_Root.m_vecMovePositions = {900, 5, 1};
    const auto taken = m_Root.TakeFirstMove(1, {.m_bAllowSame = true, .m_bLongestFirst = bLongestFirst});
    return taken ? int(taken->m_nIndex) : -1;
  };
  EXPECT_EQ(take({1, 0, 0}, true), 1);
  EXPECT_EQ(take({1, 0, 0}, false), 0);
  EXPECT_EQ(take({1, 1, 0}, true), 0) << "every move of the fewest passes is analysed: the longest is shared";
}

// A recorded pass keeps its positions for the next taking, whatever the
// pass decided.
TEST_F(RootMoves, RecordingKeepsThePositionsOfThePass) {
  Fill({1, 1, 1});
  m_Root.m_vecMoveThreads = {1, 1, 1};
  m_Root.RecordResult(0, -1, 1, 300);
  m_Root.RecordMiss(1, 1, 7);
  m_Root.RecordResult(2, 0, 1, 40);
  EXPECT_EQ(m_Root.m_vecMovePositions, (std::vector<uint64_t>{300, 7, 40}));
  EXPECT_EQ(Take(1), 0);
  EXPECT_EQ(Take(1), 1);
}

// The last move waiting for its pass is marked last, wherever it stands in
// the list.
TEST_F(RootMoves, TheLastMoveWaitingForItsPassIsMarkedLast) {
  Fill({1, 1, 1}, {-1, -1, -1});
  m_Root.m_vecMovePositions = {10, 5, 90};
  std::vector<bool> last;
  while (const auto taken = m_Root.TakeFirstMove(1, {.m_bAllowSame = false})) last.push_back(taken->m_bLast);
  EXPECT_EQ(last, (std::vector<bool>{false, false, true}));
  Fill({0, 0}, {-1, 0});
  const auto only = m_Root.TakeFirstMove(0, {});
  ASSERT_TRUE(only);
  EXPECT_TRUE(only->m_bLast) << "the decided move waits for nothing";
}

TEST_F(RootMoves, TakingCountsAndGivingBackUndoes) {
  Fill({0, 1, 1});
  m_Root.m_vecMoveState[0] = 0;
  const auto taken = m_Root.TakeFirstMove(1, {});
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->m_nIndex, 1);
  EXPECT_EQ(taken->m_nPasses, 1);
  EXPECT_EQ(taken->m_nThreads, 1);
  EXPECT_FALSE(taken->m_bLast);
  EXPECT_TRUE(taken->m_Move.IsSameMove(m_Root.m_RootMoves[1]));
  const auto second = m_Root.TakeFirstMove(1, {});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->m_nIndex, 2);
  EXPECT_TRUE(second->m_bLast);
  // The third thread joins move 1, the first of the two with two passes.
  const auto shared = m_Root.TakeFirstMove(1, {});
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->m_nIndex, 1);
  EXPECT_EQ(shared->m_nPasses, 2);
  EXPECT_EQ(shared->m_nThreads, 2);
  m_Root.GiveBackFirstMove(1);
  EXPECT_EQ(m_Root.m_vecMovePasses[1], 2);
  EXPECT_EQ(m_Root.m_vecMoveThreads[1], 1);
}

TEST_F(RootMoves, RecordingKeepsTheFirstDecision) {
  Fill({1, 1, 1, 1});
  m_Root.m_vecMoveThreads = {2, 1, 1, 1};
  m_Root.RecordResult(0, 1, 1, 0);
  m_Root.RecordResult(0, 0, 2, 0);  // the other thread's late answer
  m_Root.RecordResult(1, -1, 1, 0);
  m_Root.RecordResult(2, -3, 2, 0);
  m_Root.RecordMiss(3, 1, 0);
  EXPECT_EQ(m_Root.m_vecMoveState, (std::vector<int8_t>{1, -1, 0, -1}));
  EXPECT_EQ(m_Root.m_vecMoveThreads, (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_FALSE(m_Root.AreAllRootMovesDecided());
  EXPECT_FALSE(m_Root.m_EveryMoveDecided.IsSet());
  m_Root.RecordMiss(1, 2, 0);
  m_Root.RecordResult(3, 0, 1, 0);
  EXPECT_TRUE(m_Root.AreAllRootMovesDecided());
  EXPECT_TRUE(m_Root.m_EveryMoveDecided.IsSet()) << "the driver is woken by the last decision";
  Fill({0, 0});
  EXPECT_FALSE(m_Root.m_EveryMoveDecided.IsSet()) << "a new run starts undecided";
}

// A move two threads prove is one key: only the first proof records it. A
// key proved before the passes is decided as one, so that no pass takes it.
TEST_F(RootMoves, AKeyIsRecordedOnceWhoeverProvesItAgain) {
  Fill({2, 1, 0, 0});
  m_Root.m_vecMoveThreads = {2, 1, 0, 0};
  EXPECT_TRUE(m_Root.RecordKey(0));
  EXPECT_FALSE(m_Root.RecordKey(0)) << "the second thread's proof of the same move";
  EXPECT_TRUE(m_Root.RecordKnownKey(m_Root.m_RootMoves[2]));
  EXPECT_FALSE(m_Root.RecordKnownKey(m_Root.m_RootMoves[2]));
  EXPECT_FALSE(m_Root.RecordKnownKey(m_Root.m_RootMoves[0]));
  EXPECT_TRUE(m_Root.RecordKnownKey(TMove{0, 63, 0, 0})) << "a move the list does not hold";
  EXPECT_EQ(m_Root.m_vecMoveState, (std::vector<int8_t>{1, -2, 1, -2}));
  EXPECT_EQ(m_Root.m_vecMoveThreads, (std::vector<uint8_t>{0, 1, 0, 0})) << "a known key counts no thread off";
  EXPECT_EQ(Take(0), 3) << "no pass takes a known key";
  m_Root.RecordResult(3, 0, 1, 0);
  EXPECT_FALSE(m_Root.m_EveryMoveDecided.IsSet());
  EXPECT_TRUE(m_Root.RecordKey(1));
  EXPECT_TRUE(m_Root.m_EveryMoveDecided.IsSet()) << "the driver is woken by the last key too";
}

TEST_F(RootMoves, LowestCompletedPass) {
  Fill({2, 1, 3}, {-1, -1, -1});
  m_Root.m_vecMoveThreads = {0, 1, 0};
  EXPECT_EQ(m_Root.GetLowestCompletedPass(), 0);  // move 1's first pass still runs
  m_Root.m_vecMoveThreads = {0, 0, 0};
  EXPECT_EQ(m_Root.GetLowestCompletedPass(), 1);
  m_Root.m_vecMoveState = {1, 0, 0};
  EXPECT_EQ(m_Root.GetLowestCompletedPass(), 255);
}

// Threads that never share a move take each move once per pass, and the
// final pass decides them all.
TEST_F(RootMoves, ConcurrentThreadsTakeEachMoveOncePerPass) {
  Fill(std::vector<uint8_t>(40, 0));
  std::atomic<int> takings{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      uint8_t passIndex = 0;
      while (const auto taken = m_Root.TakeFirstMove(passIndex, {.m_bAllowSame = false})) {
        ++takings;
        passIndex = taken->m_nPasses;
        const uint8_t passKind = passIndex == 0 ? 1 : 2;
        m_Root.RecordResult(taken->m_nIndex, passKind == 1 ? int8_t(-1) : int8_t(0), passKind, 0);
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(m_Root.AreAllRootMovesDecided());
  EXPECT_EQ(takings.load(), 80);
  EXPECT_EQ(m_Root.m_vecMovePasses, std::vector<uint8_t>(40, 2));
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/threads/level_spawner.h"
#include "search/threads/worker_ids.h"

TEST(SharedMoveList, HandsOutEveryIndexOnceThenTheCount) {
  TSharedMoveList list;
  list.m_nCount = 5;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.TakeNextMoveIndex(), i);
  EXPECT_EQ(list.TakeNextMoveIndex(), 5);
  EXPECT_EQ(list.TakeNextMoveIndex(), 5);
}

TEST(SharedMoveList, ConcurrentWorkersTakeEachMoveExactlyOnce) {
  TSharedMoveList list;
  list.m_nCount = TSharedMoveList::CAPACITY;
  std::vector<std::vector<int>> taken(8);
  std::vector<std::thread> workers;
  for (auto& mine : taken)
    workers.emplace_back([&list, &mine] {
      for (int index; (index = list.TakeNextMoveIndex()) < TSharedMoveList::CAPACITY;) mine.push_back(index);
    });
  for (auto& worker : workers) worker.join();
  std::multiset<int> all;
  for (auto& mine : taken) all.insert(mine.begin(), mine.end());
  EXPECT_EQ(all.size(), size_t(TSharedMoveList::CAPACITY));
  EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
}

class WorkerIds : public ::testing::Test {
 protected:
  void SetUp() override {
    problem.m_nMultithreadingLevels = 3;
    position.m_pProblem = &problem;
    position.m_nRootMoves = 21;
    data.m_nRootWorkers = 3;
  }
  // The position of a thread after `played` moves of each side.
  void At(int played, int16_t workerId) {
    position.m_nMoves = uint16_t(21 - 2 * played);
    data.m_shWorkerId = workerId;
  }

  TProblem problem;
  TOwnedChessboard owned;
  TChessboard& position = *owned;
  TSearchData& data = *position.m_pSearchData;
};

TEST_F(WorkerIds, ThreePassThreadsWithTwoWorkersPerLevel) {
  At(1, 1);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(2), 5);  // children 5 and 6
  At(1, 0);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(2), 3);
  At(2, 3);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(2), 9);  // the second level starts at 9
  At(2, 8);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(2), 19);
  At(3, 9);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(2), 27);
}

TEST_F(WorkerIds, DefaultRadixIsTheRootWorkerCount) {
  At(1, 2);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(-1), 3 + 2 * 3);
  problem.m_bBruteForceRun = 1;
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(0), 3 + 2 * 2);
}

// The default radix by the run: two pass threads give levels of two in
// either run; three pass threads levels of three, of two in a brute-force
// run. Two moves below the root the first level's worker 4 numbers its
// children within the second level.
TEST_F(WorkerIds, TheFirstIdOfTheNextLevelByThreadsAndRun) {
  struct TCase {
    uint8_t rootWorkers, bBruteForce;
    int played;
    int16_t workerId;
    int32_t first;
  };
  const TCase cases[] = {
      {2, 0, 1, 1, 4}, {2, 1, 1, 1, 4}, {3, 0, 1, 1, 6}, {3, 1, 1, 1, 5}, {3, 0, 2, 4, 15},
  };
  for (const TCase& c : cases) {
    data.m_nRootWorkers = c.rootWorkers;
    problem.m_bBruteForceRun = c.bBruteForce;
    At(c.played, c.workerId);
    EXPECT_EQ(position.GetNextLevelFirstWorkerId(-1), c.first)
        << int(c.rootWorkers) << " threads, brute force " << int(c.bBruteForce) << ", id " << c.workerId;
  }
}

TEST_F(WorkerIds, RangesThatLeaveSixteenBitsAreRefusedNotWrapped) {
  data.m_nRootWorkers = 64;
  At(2, 64);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(64), 64 * 65);
  At(3, 64 * 65);
  EXPECT_EQ(position.GetNextLevelFirstWorkerId(64), WORKER_IDS_EXHAUSTED);
  At(2, 64 + 64 * 64 - 1);  // the last worker of level 1: its range would pass 32767
  int32_t first = position.GetNextLevelFirstWorkerId(64);
  EXPECT_TRUE(first == WORKER_IDS_EXHAUSTED || IsWorkerIdRangeUsable(first, 64));
  EXPECT_TRUE(IsWorkerIdRangeUsable(32760, 8));  // 32760 .. 32767
  EXPECT_FALSE(IsWorkerIdRangeUsable(32760, 9));
  EXPECT_FALSE(IsWorkerIdRangeUsable(32767, 2));
  EXPECT_FALSE(IsWorkerIdRangeUsable(-1, 1));
}

// The pool of the extra splits starts where the levels' ids end.
TEST_F(WorkerIds, TheLevelsIdsEndAboveTheirDeepestRange) {
  EXPECT_EQ(position.GetEndOfLevelWorkerIds(), 3 * 4 * 4 * 4);
  problem.m_bBruteForceRun = 1;
  EXPECT_EQ(position.GetEndOfLevelWorkerIds(), 3 * 3 * 3 * 3);
  At(3, 26);  // the last worker of the second level: its two ids are the deepest
  EXPECT_LE(position.GetNextLevelFirstWorkerId(-1) + 2, position.GetEndOfLevelWorkerIds());
  data.m_nRootWorkers = 64;
  problem.m_nMultithreadingLevels = 9;
  EXPECT_EQ(position.GetEndOfLevelWorkerIds(), 32768);
}

// The levels of two pass threads, and those of the first two workers of the
// first one's level: no id goes to two threads, in the mate search from the
// shown position (its levels are sized by the threads-per-level setting) or
// in a brute-force run (numbered in twos), whatever kind the levels are.
TEST_F(WorkerIds, SiblingLevelsNeverShareAnId) {
  const uint64_t threadsPerLevel = g_nThreadsPerLevel.load();
  g_nThreadsPerLevel = 8;
  for (const bool bAuxMateSearch : {true, false}) {
    for (const bool bPlain : {false, true}) {
      problem.m_bAuxMateSearch = bAuxMateSearch;
      problem.m_bBruteForceRun = !bAuxMateSearch;
      std::multiset<int32_t> ids = {0, 1, 2};  // the pass threads
      int32_t firstOfLevelOne = -1;
      for (const auto& [played, spawner] : {std::pair{1, 0}, std::pair{1, 1}, std::pair{2, -1}, std::pair{2, -2}}) {
        // -1 and -2: the first and the second worker of pass thread 0's level
        At(played, int16_t(spawner >= 0 ? spawner : firstOfLevelOne - spawner - 1));
        const std::optional<TLevelPlan> plan = PlanLevel(position, 10, {.bPlain = bPlain});
        ASSERT_TRUE(plan.has_value()) << played << " " << spawner;
        if (played == 1 && spawner == 0) firstOfLevelOne = plan->m_nFirstId;
        for (int i = 0; i < plan->m_nWorkers; ++i) ids.insert(plan->m_nFirstId + i);
      }
      EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size())
          << "auxiliary " << bAuxMateSearch << ", plain " << bPlain;
    }
  }
  g_nThreadsPerLevel = threadsPerLevel;
}

TEST_F(WorkerIds, WorkerOfNextLevelOnlyWithinTheLevels) {
  At(1, 1);
  int32_t first = position.GetNextLevelFirstWorkerId(-1);
  EXPECT_TRUE(position.IsWorkerOfNextLevel(int16_t(first)));
  EXPECT_FALSE(position.IsWorkerOfNextLevel(int16_t(first + 1)));
  At(3, 1);
  EXPECT_FALSE(position.IsWorkerOfNextLevel(int16_t(first)));
}

class WinnerClaim : public WorkerIds {};

TEST_F(WinnerClaim, SucceedsWhileTheProblemRunsPausesOrIsRedirected) {
  data.m_shWorkerId = 5;
  for (uint8_t state : {SOLVING_RUN, SOLVING_PAUSE, SOLVING_REDIRECT}) {
    problem.StoreSolvingStateLocked(state, SOLVING_OWNER_ALL);
    data.m_bWonStop = 0;
    EXPECT_TRUE(position.TryStopProblemAsWinner());
    EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 5}));
    EXPECT_EQ(data.m_bWonStop, 1);
  }
  EXPECT_TRUE(position.TryStopProblemAsWinner());  // already ours
}

TEST_F(WinnerClaim, FailsAtOnceOnAStopForAllOrWhenCancelled) {
  data.m_shWorkerId = 5;
  const TLiveWorkerEntry otherGroup(problem.m_LiveWorkerIds, 9);
  problem.StopAllSolving();
  EXPECT_FALSE(position.TryStopProblemAsWinner());
  EXPECT_EQ(data.m_bWonStop, 0);
  problem.StoreSolvingStateLocked(SOLVING_STOP, 9);
  data.m_nSchedulerState = 2;
  EXPECT_FALSE(position.TryStopProblemAsWinner());
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 9}));
}

TEST_F(WinnerClaim, WaitsUntilAnotherGroupsStopIsLifted) {
  data.m_shWorkerId = 5;
  const TLiveWorkerEntry otherGroup(problem.m_LiveWorkerIds, 9);
  problem.StoreSolvingStateLocked(SOLVING_STOP, 9);
  std::atomic<bool> claimed{false};
  std::thread claimer([&] { claimed = position.TryStopProblemAsWinner(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(claimed.load());
  problem.SetSolvingState(SOLVING_RUN, SOLVING_OWNER_ALL);  // refused: a stop is pending
  {
    std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
    problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);  // the group's pass ended
  }
  claimer.join();
  EXPECT_TRUE(claimed.load());
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 5}));
}

// A stop addressed to an id that no thread searching the problem has is
// lifted by nobody: the claim takes its place at once. Once the id's thread
// has left, its stop is such a stop.
TEST_F(WinnerClaim, TakesThePlaceOfAStopNoThreadWillLift) {
  data.m_shWorkerId = 5;
  {
    const TLiveWorkerEntry ended(problem.m_LiveWorkerIds, 9);
    EXPECT_TRUE(problem.m_LiveWorkerIds.Contains(9));
  }
  EXPECT_FALSE(problem.m_LiveWorkerIds.Contains(9));
  problem.StoreSolvingStateLocked(SOLVING_STOP, 9);
  EXPECT_TRUE(position.TryStopProblemAsWinner());
  EXPECT_EQ(problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 5}));
  EXPECT_EQ(data.m_bWonStop, 1);
}

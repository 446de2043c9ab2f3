#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <random>
#include <thread>

#include "search/solve_support.h"
#include "search/threads/level_keys_support.h"
#include "search/threads/level_spawner_support.h"
#include "search/threads/levels.h"
#include "support/public_problems.h"

namespace {

std::vector<TMove> SomeMoves(int count) {
  std::vector<TMove> moves(count);
  for (int i = 0; i < count; ++i) moves[i] = TMove{uint8_t(i % 64), uint8_t((i + 1) % 64), 0, 0};
  return moves;
}

// Levels of 64 scripted workers with random results, some of them stopped
// for all or through their spawner while they run: the fold is the one the
// results give, a stop ends every worker, nothing hangs.
TEST(LevelStress, ManyWideLevelsWithRandomResultsAndStops) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    TLevelFixture fixture;
    fixture.m_Data.m_nRootWorkers = 64;
    const int16_t first = fixture.FirstWorkerId();
    const int stopKind = int(random() % 4);  // 0, 1: none; 2: for all; 3: for the spawning thread
    int8_t expected = 0;
    int16_t height = 0;
    bool bMate = false;
    for (int i = 0; i < 64; ++i) {
      const int8_t result = std::array<int8_t, 5>{0, -1, -3, -4, 1}[random() % (stopKind >= 2 ? 4 : 5)];
      const int16_t plyValue = int16_t(random() % 15);
      if (stopKind >= 2 && i % 8 == 0) {
        fixture.m_Scripts[int16_t(first + i)] = fixture.RunsUntilStopped();
        continue;
      }
      fixture.m_Scripts[int16_t(first + i)] = Returns(result, plyValue);
      bMate |= result == 1;
      expected = std::min(expected, result);
      if (result == -3) height = std::max(height, plyValue);
    }
    std::future<int8_t> level = std::async(std::launch::async, [&] {
      const std::vector<TMove> moves = SomeMoves(100);
      return RunPlainLevel<0, 0>(fixture.m_Node, 100, moves.data(), false, fixture.Hooks<TPlainLevelWorker>());
    });
    if (stopKind >= 2) {
      fixture.WaitForSearches(64);
      fixture.SetSolvingState(SOLVING_STOP, stopKind == 2 ? SOLVING_OWNER_ALL : 0);
      const int8_t result = level.get();
      EXPECT_EQ(result, stopKind == 2 ? expected : 0) << round;
      EXPECT_EQ(fixture.StopsSeen().size(), 8u) << round;
      continue;
    }
    const int8_t result = level.get();
    EXPECT_EQ(result, bMate ? 1 : expected) << round;
    if (!bMate && expected == -3) {
      EXPECT_EQ(fixture.m_Data.m_ashPlyValue[12], height) << round;
    }
  }
}

// A stop for the outer spawner's thread travels through a worker whose
// own level is cutting off after a mate, again and again.
TEST(LevelStress, NestedLevelsStoppedFromAboveWhileTheInnerOneCutsOff) {
  for (int round = 0; round < 100; ++round) {
    TLevelFixture fixture;
    fixture.m_Data.m_nRootWorkers = 2;
    // The stop below is addressed to the outer spawner's thread, id 0, which
    // searches for as long as the level runs, as a root thread does.
    const TLiveWorkerEntry outerThread(fixture.m_Problem.m_LiveWorkerIds, 0);
    const int16_t first = fixture.FirstWorkerId();
    std::atomic<int> innerSearches{0};
    auto inner = [&](TChessboard& slot) {
      // The worker's own level, one full move further down in its copy.
      TSearchData& data = *slot.m_pSearchData;
      TChessboard& node = data.m_pPlyStack[slot.m_nMoves - 1];
      node = slot;
      node.m_nMoves = uint16_t(slot.m_nMoves - 2);
      node.m_pParent = &slot;
      TLevelHooks<TPlainLevelWorker> hooks{[&](TPlainLevelWorker& worker) -> int8_t {
        const bool bMater = ++innerSearches % 2 == 0;
        if (bMater) return int8_t(1);
        return fixture.RunsUntilStopped()(*worker.m_pPlySlot);
      }};
      const std::vector<TMove> moves = SomeMoves(4);
      return RunPlainLevel<0, 0>(node, 4, moves.data(), false, hooks);
    };
    fixture.m_Scripts[first] = inner;
    fixture.m_Scripts[int16_t(first + 1)] = fixture.RunsUntilStopped();
    std::future<int8_t> level = std::async(std::launch::async, [&] {
      const std::vector<TMove> moves = SomeMoves(2);
      return RunPlainLevel<0, 0>(fixture.m_Node, 2, moves.data(), false, fixture.Hooks<TPlainLevelWorker>());
    });
    fixture.WaitForSearches(2);
    std::this_thread::sleep_for(std::chrono::microseconds(round * 20));
    // The level above claims the stop as a spawner does: once no handover
    // is in force.
    for (bool bClaimed = false; !bClaimed; std::this_thread::yield()) {
      std::lock_guard lock(fixture.m_Problem.m_spinSolvingState);
      if (fixture.m_Problem.GetSolvingState().m_nState == SOLVING_STOP) continue;
      fixture.m_Problem.StoreSolvingStateLocked(SOLVING_STOP, 0);
      bClaimed = true;
    }
    const int8_t result = level.get();
    EXPECT_TRUE(result == 0 || result == 1) << round;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 0})) << round;
  }
}

// Real white-node workers, eight to a level, below every first reply of
// the public problems of up to five moves.
TEST(LevelStress, PublicProblemsUpToFiveMovesWithEightWorkers) {
  for (const TPublicProblem& entry : LoadPublicProblems(5)) {
    if (entry.m_nMoves < 2) continue;
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    EXPECT_EQ(KeysWithLevelsAfterFirstReplies(problem, 8), AsSet(entry.m_Keys)) << entry.m_sId;
  }
}

// The mate in 8 solved by the one-thread driver with two multithreading
// levels: its white nodes one full move down hand their lists to levels.
TEST(LevelStress, TheMateInEightHandsItsSecondMovesToLevels) {
  for (const TPublicProblem& entry : LoadPublicProblems()) {
    if (entry.m_nMoves != 8) continue;
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    problem.Problem().m_nMultithreadingLevels = 2;
    EXPECT_EQ(SolveKeys(problem, true), AsSet(entry.m_Keys)) << entry.m_sId;
    EXPECT_EQ(SolveKeys(problem, false), AsSet(entry.m_Keys)) << entry.m_sId;
  }
}

}  // namespace

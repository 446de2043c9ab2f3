#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/settings.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/forced_mate_dispatch.h"
#include "search/nodes/node_control.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "search/threads/forced_mate_spawners/forced_mate_spawners.h"
#include "search/threads/level_spawner_support.h"
#include "search/threads/levels.h"
#include "search/threads/worker_ids.h"
#include "support/scoped_setting.h"

namespace {

std::vector<TMove> SomeMoves(int count) {
  std::vector<TMove> moves(count);
  for (int i = 0; i < count; ++i) moves[i] = TMove{uint8_t(i % 64), uint8_t((i + 1) % 64), 0, 0};
  return moves;
}

// A forced-mate level with the arguments of a level-2 search.
int8_t RunForcedMate(TLevelFixture& fixture, const std::vector<TMove>& moves) {
  return RunForcedMateLevel<TForcedMateCell{2, -1, 0, 1, 0, 9}>(fixture.m_Node, uint8_t(moves.size()), moves.data(),
                                                                fixture.Hooks<TLevelWorker>());
}

int8_t RunPlain(TLevelFixture& fixture, const std::vector<TMove>& moves, bool bUseWorkerIdPool = false) {
  return RunPlainLevel<0, 0>(fixture.m_Node, uint8_t(moves.size()), moves.data(), bUseWorkerIdPool,
                             fixture.Hooks<TPlainLevelWorker>());
}

void ScriptWorkers(TLevelFixture& fixture, const std::vector<TWorkerScript>& scripts) {
  const int16_t first = fixture.FirstWorkerId();
  for (size_t i = 0; i < scripts.size(); ++i) fixture.m_Scripts[int16_t(first + i)] = scripts[i];
}

// Runs the level in a thread of its own so that the test can act meanwhile.
template <class TRun>
std::future<int8_t> StartLevel(TRun run) {
  return std::async(std::launch::async, run);
}

// The level's result, or nullopt when it is still running after a generous
// limit: the level is taken as hung, and a stop for all ends it so that the
// test fails instead of hanging.
std::optional<int8_t> ResultUnlessHung(std::future<int8_t>& level, TLevelFixture& fixture) {
  if (level.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return level.get();
  fixture.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL);
  level.get();
  return std::nullopt;
}

TEST(LevelWorkerCount, ByMovesPassThreadsAndRunKind) {
  struct TCase {
    TLevelWorkerCountFacts facts;
    uint8_t expected;
  };
  const TCase cases[] = {
      {{3, 8, 0, false, 16, false}, 3},    // not more workers than moves
      {{100, 80, 0, false, 16, false}, 64},
      {{10, 4, 0, false, 16, false}, 4},
      {{2, 4, 0, false, 16, false}, 2},
      {{1, 1, 0, false, 16, false}, 1},
      {{10, 4, 2, false, 16, false}, 2},  // the previous run's thread count
      {{10, 4, 1, false, 16, false}, 4},
      {{10, 4, 6, false, 16, false}, 4},  // a previous count above the pass threads caps nothing
      {{200, 255, 0, false, 16, false}, 64},
      {{5, 4, 0, true, 16, false}, 16},   // the mate search from the shown position
      {{3, 4, 0, true, 8, false}, 8},
      {{3, 4, 0, true, 300, false}, 64},
      {{10, 4, 0, false, 16, true}, 2},   // a plain level of a brute-force run
      {{10, 4, 0, false, 16, true, false}, 2},  // a forced-mate level there: no more than its ids
      {{10, 1, 0, false, 16, true, false}, 1},
  };
  for (const TCase& c : cases) EXPECT_EQ(CountLevelWorkers(c.facts), c.expected) << int(c.facts.m_nMoves);
}

TEST(LevelSpawner, FoldsTheSmallestResultAndTheLargestRepetitionHeight) {
  TLevelFixture fixture;
  ScriptWorkers(fixture, {Returns(0), Returns(-1), Returns(-3, 7), Returns(-3, 12)});
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(4)), -3);
  EXPECT_EQ(fixture.m_Data.m_ashPlyValue[12], 12);

  TLevelFixture other;
  ScriptWorkers(other, {Returns(0), Returns(-1), Returns(-4)});
  other.m_Data.m_ashPlyValue[12] = 5;
  EXPECT_EQ(RunForcedMate(other, SomeMoves(3)), -4);
  EXPECT_EQ(other.m_Data.m_ashPlyValue[12], 5);  // only a repetition result writes it
}

TEST(LevelSpawner, StartsNoMoreWorkersThanMovesAndEachMoveIsTakenOnce) {
  TLevelFixture fixture;
  fixture.m_Data.m_nRootWorkers = 8;
  std::mutex mutex;
  std::multiset<int> taken;
  const int16_t first = fixture.FirstWorkerId();
  for (int i = 0; i < 8; ++i)
    fixture.m_Scripts[int16_t(first + i)] = [&](TChessboard& slot) {
      TSharedMoveList& list = *slot.m_pSearchData->m_pSharedMoveList;
      for (int index; (index = list.TakeNextMoveIndex()) < list.m_nCount;) {
        std::lock_guard lock(mutex);
        taken.insert(index);
      }
      return int8_t(0);
    };
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(3)), 0);
  EXPECT_EQ(fixture.m_nSearches.load(), 3);
  EXPECT_EQ(taken, (std::multiset<int>{0, 1, 2}));

  TLevelFixture wide;
  wide.m_Data.m_nRootWorkers = 80;
  const int16_t wideFirst = wide.FirstWorkerId();
  for (int i = 0; i < 80; ++i) wide.m_Scripts[int16_t(wideFirst + i)] = Returns(0);
  EXPECT_EQ(RunForcedMate(wide, SomeMoves(100)), 0);
  EXPECT_EQ(wide.m_nSearches.load(), 64);
}

// The stop for each worker takes the place of a pause as well; the run
// goes on after the last.
TEST(LevelSpawner, AMateStopsTheOtherWorkersOneAtATimeInTheirOwnNames) {
  for (const uint8_t before : {SOLVING_RUN, SOLVING_PAUSE}) {
    TLevelFixture fixture;
    const int16_t first = fixture.FirstWorkerId();
    ScriptWorkers(fixture, {[&](TChessboard&) {
                              fixture.WaitForSearches(4);
                              fixture.SetSolvingState(before, SOLVING_OWNER_ALL);
                              return int8_t(1);
                            },
                            fixture.RunsUntilStopped(), fixture.RunsUntilStopped(), fixture.RunsUntilStopped()});
    EXPECT_EQ(RunForcedMate(fixture, SomeMoves(4)), 1) << int(before);
    EXPECT_EQ(fixture.StopsSeen(), (std::vector<int16_t>{int16_t(first + 1), int16_t(first + 2), int16_t(first + 3)}))
        << int(before);
    EXPECT_EQ(fixture.m_Problem.GetSolvingState().m_nState, SOLVING_RUN) << int(before);
  }
}

TEST(LevelSpawner, AMateSeenOnlyByTheCollectionStillCounts) {
  TLevelFixture fixture;
  ScriptWorkers(fixture, {Returns(0), Returns(-1), Returns(0), [](TChessboard& slot) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                            return Returns(1)(slot);
                          }});
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(4)), 1);
}

// With every worker running, or with the first one ended already: the
// result is 0 whatever an ended worker answered.
TEST(LevelSpawner, AStopForTheSpawningThreadIsRelayedToEachRunningWorker) {
  for (const bool bFirstEnded : {false, true}) {
    TLevelFixture fixture;
    const int16_t first = fixture.FirstWorkerId();
    ScriptWorkers(fixture, std::vector<TWorkerScript>(4, fixture.RunsUntilStopped()));
    if (bFirstEnded) fixture.m_Scripts[first] = Returns(-1);
    std::future<int8_t> level = StartLevel([&] { return RunForcedMate(fixture, SomeMoves(4)); });
    fixture.WaitForSearches(4);
    TSpinWait wait;
    while (bFirstEnded && fixture.m_nRunning.load() > 3) wait.Pause();
    fixture.SetSolvingState(SOLVING_STOP, 0);
    EXPECT_EQ(level.get(), 0) << bFirstEnded;
    std::vector<int16_t> stops = {first, int16_t(first + 1), int16_t(first + 2), int16_t(first + 3)};
    if (bFirstEnded) stops.erase(stops.begin());
    EXPECT_EQ(fixture.StopsSeen(), stops) << bFirstEnded;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 0})) << bFirstEnded;
  }
}

TEST(LevelSpawner, NothingStartsWithoutMovesOrWhenTheThreadIsStopped) {
  TLevelFixture fixture;
  ScriptWorkers(fixture, {Returns(1), Returns(1)});
  EXPECT_EQ(RunForcedMate(fixture, {}), 0);
  fixture.SetSolvingState(SOLVING_STOP, 0);
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), 0);
  fixture.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL);
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), 0);
  EXPECT_EQ(fixture.m_nSearches.load(), 0);
  fixture.SetSolvingState(SOLVING_PAUSE, SOLVING_OWNER_ALL);
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), 1);
  // Nor does a redirect, or a stop meant for another thread.
  for (const TSolvingState state : {TSolvingState{SOLVING_REDIRECT, 0}, TSolvingState{SOLVING_STOP, 999}}) {
    fixture.SetSolvingState(state.m_nState, state.m_shOwner);
    EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), 1) << int(state.m_nState);
  }
}

// The sea-snake candidates may fill a list of 255 moves; the shared list of
// a level holds 248, so a longer list stays with the spawning node.
TEST(LevelSpawner, ListsLongerThanTheSharedListAreRefusedUnsearched) {
  TLevelFixture fixture;
  ScriptWorkers(fixture, {Returns(1), Returns(1)});
  for (const int count : {TSharedMoveList::CAPACITY + 1, CANDIDATE_LIST_SIZE}) {
    EXPECT_EQ(RunPlain(fixture, SomeMoves(count)), LEVEL_NOT_SET_UP) << count;
    EXPECT_EQ(RunForcedMate(fixture, SomeMoves(count)), LEVEL_NOT_SET_UP) << count;
  }
  EXPECT_EQ(fixture.m_nSearches.load(), 0);
}

// A level that would start no worker (no pass threads, or no threads per
// level in the mate search from the shown position) would answer "no mate"
// for moves nobody searched: it is refused.
TEST(LevelSpawner, ALevelWithoutWorkersIsRefusedUnsearched) {
  const uint64_t threadsPerLevel = g_nThreadsPerLevel.load();
  TLevelFixture fixture;
  ScriptWorkers(fixture, {Returns(1), Returns(1)});
  fixture.m_Data.m_nRootWorkers = 0;
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), LEVEL_NOT_SET_UP);
  fixture.m_Data.m_nRootWorkers = 4;
  fixture.m_Problem.m_bAuxMateSearch = 1;
  g_nThreadsPerLevel = 0;
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), LEVEL_NOT_SET_UP);
  g_nThreadsPerLevel = threadsPerLevel;
  EXPECT_EQ(fixture.m_nSearches.load(), 0);
}

// A full shared list reaches the workers whole, each move as the caller
// gave it.
TEST(LevelSpawner, AFullSharedListIsHandedOutWhole) {
  std::vector<TMove> moves(TSharedMoveList::CAPACITY);
  for (size_t i = 0; i < moves.size(); ++i) moves[i] = TMove{uint8_t(i % 64), uint8_t(i / 64), 0, 0};
  TLevelFixture fixture;
  std::mutex mutex;
  std::set<int> taken;
  int wrong = 0;
  const TWorkerScript drains = [&](TChessboard& slot) {
    TSharedMoveList& list = *slot.m_pSearchData->m_pSharedMoveList;
    for (int index; (index = list.TakeNextMoveIndex()) < list.m_nCount;) {
      std::lock_guard lock(mutex);
      taken.insert(index);
      wrong += !list.m_aMoves[index].IsSameMove(moves[index]);
    }
    return int8_t(0);
  };
  ScriptWorkers(fixture, std::vector<TWorkerScript>(4, drains));
  EXPECT_EQ(RunForcedMate(fixture, moves), 0);
  EXPECT_EQ(taken.size(), moves.size());
  EXPECT_EQ(wrong, 0);
}

TEST(LevelSpawner, AFailedThreadStartReleasesTheStartedWorkersUnsearched) {
  for (const int failing : {0, 2}) {  // the first start, the third
    TLevelFixture fixture;
    ScriptWorkers(fixture, {Returns(1), Returns(1), Returns(1), Returns(1)});
    TLevelHooks<TLevelWorker> hooks = fixture.Hooks<TLevelWorker>();
    int starts = 0;
    hooks.m_StartThread = [&starts, failing](std::function<void()> body, size_t stackBytes) {
      return starts++ == failing ? nullptr : StartLevelThread(std::move(body), stackBytes);
    };
    TLineHookCounter lines;
    fixture.m_Data.m_ashPlyValue[12] = 9;
    const std::vector<TMove> moves = SomeMoves(4);
    const int64_t running = g_nMainThreadsRunning.load();
    EXPECT_EQ((RunForcedMateLevel<TForcedMateCell{2, -1, 0, 1, 0, 9}>(fixture.m_Node, 4, moves.data(), hooks)),
              LEVEL_NOT_SET_UP)
        << failing;
    EXPECT_EQ(starts, failing + 1);  // nothing is started after the failure
    EXPECT_EQ(fixture.m_nSearches.load(), 0) << failing;
    EXPECT_EQ(TLineHookCounter::Calls(), 0) << failing;
    EXPECT_EQ(fixture.m_Data.m_ashPlyValue[12], 9) << failing;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_RUN, 0})) << failing;
    EXPECT_EQ(g_nMainThreadsRunning.load(), running) << failing;
  }
}

// A worker's stack grows with the plies at the root beyond 128 plies, by
// SearchStackBytesPerPly a ply.
TEST(LevelSpawner, WorkerStacksGrowWithThePliesAtTheRoot) {
  EXPECT_EQ(SearchThreadStackBytes(0), 1048576u);
  EXPECT_EQ(SearchThreadStackBytes(128), 1048576u);
  EXPECT_EQ(SearchThreadStackBytes(129), 1056768u);
  EXPECT_EQ(SearchThreadStackBytes(600), 4915200u);
  {
    const TScopedSetting perPly(g_nSearchStackBytesPerPly, 2048);
    EXPECT_EQ(SearchThreadStackBytes(512), 1048576u);
    EXPECT_EQ(SearchThreadStackBytes(600), 1228800u);
  }
  for (const uint16_t rootPlies : {uint16_t(100), uint16_t(600)}) {
    TLevelFixture fixture(uint16_t(rootPlies - 2));
    fixture.m_Root->m_nRootMoves = fixture.m_Root->m_nMoves = rootPlies;
    fixture.m_Node.m_nRootMoves = rootPlies;
    std::mutex mutex;
    std::set<ptrdiff_t> slots;  // each worker searches the slot of the node's plies + 1 in its own stack
    const TWorkerScript noteSlot = [&](TChessboard& slot) {
      std::lock_guard lock(mutex);
      slots.insert(&slot - slot.m_pSearchData->m_pPlyStack);
      return int8_t(0);
    };
    ScriptWorkers(fixture, {noteSlot, noteSlot});
    TLevelHooks<TLevelWorker> hooks = fixture.Hooks<TLevelWorker>();
    std::set<size_t> sizes;
    hooks.m_StartThread = [&](std::function<void()> body, size_t stackBytes) {
      std::lock_guard lock(mutex);
      sizes.insert(stackBytes);
      return StartLevelThread(std::move(body), stackBytes);
    };
    const std::vector<TMove> moves = SomeMoves(2);
    EXPECT_EQ((RunForcedMateLevel<TForcedMateCell{2, -1, 0, 1, 0, -11}>(fixture.m_Node, 2, moves.data(), hooks)),
              RESULT_NO_MATE);
    EXPECT_EQ(sizes, std::set<size_t>{SearchThreadStackBytes(rootPlies)}) << rootPlies;
    EXPECT_EQ(slots, std::set<ptrdiff_t>{rootPlies - 1}) << rootPlies;
  }
}

TEST(LevelSpawner, AWorkerFailureIsThrownInTheSpawningThreadAfterTheOthersStopped) {
  TLevelFixture fixture;
  ScriptWorkers(fixture, {[&](TChessboard&) -> int8_t {
                            fixture.WaitForSearches(3);
                            throw std::runtime_error("worker out of memory");
                          },
                          fixture.RunsUntilStopped(), fixture.RunsUntilStopped()});
  try {
    RunForcedMate(fixture, SomeMoves(3));
    ADD_FAILURE() << "the failure was taken for a result";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "worker out of memory");
  }
  EXPECT_EQ(fixture.StopsSeen().size(), 2u);
  EXPECT_EQ(fixture.m_nRunning.load(), 0);
}

TEST(LevelSpawner, AnUnwindSignalReachesTheSpawningThread) {
  for (bool bPlain : {false, true}) {
    TLevelFixture fixture;
    ScriptWorkers(fixture, {fixture.RunsUntilStopped(), [&](TChessboard&) -> int8_t {
                              fixture.WaitForSearches(2);
                              throw TUnwindSignal{5, 1};
                            }});
    try {
      bPlain ? RunPlain(fixture, SomeMoves(2)) : RunForcedMate(fixture, SomeMoves(2));
      ADD_FAILURE() << "the signal was dropped";
    } catch (const TUnwindSignal& signal) {
      EXPECT_EQ(signal.m_shTarget, 5);
      EXPECT_EQ(signal.m_nResult, 1);
    }
    EXPECT_EQ(fixture.StopsSeen().size(), 1u);
  }
}

TEST(LevelSpawner, AStopAWorkerWonMovesUpToTheSpawningThread) {
  TLevelFixture fixture;
  fixture.m_Data.m_shWorkerId = 2;
  ScriptWorkers(fixture, {Returns(0), [&](TChessboard& slot) {
                            EXPECT_TRUE(slot.TryStopProblemAsWinner());
                            return int8_t(0);
                          }});
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(2)), 0);
  EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 2}));
  EXPECT_EQ(fixture.m_Data.m_bWonStop, 1);
}

// A forced-mate level hands a claim up only at its normal end: after a mate,
// or after it relayed a stop meant for its thread, the claim a worker gave
// back stays given back.
TEST(LevelSpawner, AStopAWorkerWonStaysBelowAfterAMateOrARelay) {
  for (const bool bRelay : {false, true}) {
    TLevelFixture fixture;
    fixture.m_Data.m_shWorkerId = 2;
    std::atomic<bool> bClaimed{false};
    const auto givenBack = [&] {
      TSpinWait wait;
      while (!bClaimed || fixture.m_Problem.GetSolvingState().m_nState != SOLVING_RUN) wait.Pause();
    };
    const TWorkerScript mates = [&](TChessboard&) {
      givenBack();
      return int8_t(1);
    };
    ScriptWorkers(fixture, {[&](TChessboard& slot) {
                              EXPECT_TRUE(slot.TryStopProblemAsWinner());
                              bClaimed = true;
                              return int8_t(0);
                            },
                            bRelay ? fixture.RunsUntilStopped() : mates});
    std::future<int8_t> level = StartLevel([&] { return RunForcedMate(fixture, SomeMoves(2)); });
    if (bRelay) {
      givenBack();
      fixture.SetSolvingState(SOLVING_STOP, 2);
    }
    EXPECT_EQ(level.get(), bRelay ? 0 : 1) << bRelay;
    EXPECT_EQ(fixture.m_Data.m_bWonStop, 0) << bRelay;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState().m_nState, bRelay ? SOLVING_STOP : SOLVING_RUN) << bRelay;
  }
}

TEST(LevelSpawner, TheDisplayForgetsEachWorkerLine) {
  TLevelFixture fixture;
  ScriptWorkers(fixture, {Returns(0), Returns(0), Returns(0)});
  TLineHookCounter lines;
  EXPECT_EQ(RunForcedMate(fixture, SomeMoves(3)), 0);
  EXPECT_EQ(TLineHookCounter::Calls(), 3);
}

// The level above addresses its stop to this thread while its cut-off waits
// for another group's stop to be lifted: it relays instead of waiting for
// ever, and the mate still counts.
TEST(LevelSpawner, ACutOffThatIsStoppedFromAboveRelaysInstead) {
  TLevelFixture fixture;
  const int16_t first = fixture.FirstWorkerId();
  std::atomic<bool> bMate{false};
  std::atomic<bool> bMateReturned{false};
  ScriptWorkers(fixture, {[&](TChessboard&) {
                            while (!bMate) std::this_thread::yield();
                            bMateReturned = true;
                            return int8_t(1);
                          },
                          fixture.RunsUntilStopped()});
  const TLiveWorkerEntry otherGroup(fixture.m_Problem.m_LiveWorkerIds, 999);
  std::future<int8_t> level = StartLevel([&] { return RunForcedMate(fixture, SomeMoves(2)); });
  fixture.WaitForSearches(2);
  fixture.SetSolvingState(SOLVING_STOP, 999);  // another group's handover in force
  bMate = true;
  // On a busy processor the worker may see its mate late: the wait starts
  // once it has returned it, so the cut-off has only to be taken up.
  while (!bMateReturned) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  fixture.SetSolvingState(SOLVING_STOP, 0);  // the level above stops this thread
  EXPECT_EQ(level.get(), 1);
  EXPECT_EQ(fixture.StopsSeen(), std::vector<int16_t>{int16_t(first + 1)});
  EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 0}));
}

// The level above may take its stop back from a worker of this level that is
// leaving its search (its id is no live thread's any more) and address it to
// this thread again while the relay still waits for that worker: the relay
// hands that stop on like its own instead of waiting for another owner's
// stop to be lifted, which only this thread's end would do.
TEST(LevelSpawner, ARelayHandsOnTheStopTheLevelAboveAddressedToItAgain) {
  for (bool bPlain : {false, true}) {
    TLevelFixture fixture;
    const int16_t first = fixture.FirstWorkerId();
    const TLiveWorkerEntry spawningThread(fixture.m_Problem.m_LiveWorkerIds, 0);
    const TWorkerScript stopped = fixture.RunsUntilStopped();
    ScriptWorkers(fixture, {[&](TChessboard& slot) {
                              const int8_t result = stopped(slot);
                              fixture.SetSolvingState(SOLVING_STOP, 0);
                              return result;
                            },
                            fixture.RunsUntilStopped()});
    std::future<int8_t> level = StartLevel([&] {
      const std::vector<TMove> moves = SomeMoves(2);
      return bPlain ? RunPlain(fixture, moves) : RunForcedMate(fixture, moves);
    });
    fixture.WaitForSearches(2);
    fixture.SetSolvingState(SOLVING_STOP, 0);
    const std::optional<int8_t> result = ResultUnlessHung(level, fixture);
    ASSERT_TRUE(result.has_value()) << "the relay hung, plain " << bPlain;
    EXPECT_EQ(*result, 0) << bPlain;
    EXPECT_EQ(fixture.StopsSeen(), (std::vector<int16_t>{first, int16_t(first + 1)})) << bPlain;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 0})) << bPlain;
  }
}

// A stop for all that comes while the spawner hands its stop down, or while
// it stops its workers one at a time after a mate, ends the handing: every
// worker obeys it by itself, the owner stays -1 and the level returns once
// all have ended.
TEST(LevelSpawner, AStopForAllEndsTheRelayAndTheCutOff) {
  for (const bool bRelay : {true, false}) {
    TLevelFixture fixture;
    const int16_t first = fixture.FirstWorkerId();
    const TWorkerScript stopped = fixture.RunsUntilStopped();
    const TWorkerScript stopsAll = [&](TChessboard& slot) {
      const int8_t result = stopped(slot);
      fixture.SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL);
      return result;
    };
    const TWorkerScript mates = [&](TChessboard&) {
      fixture.WaitForSearches(3);
      return int8_t(1);
    };
    ScriptWorkers(fixture, {bRelay ? stopsAll : mates, bRelay ? stopped : stopsAll, stopped});
    std::future<int8_t> level = StartLevel([&] { return RunForcedMate(fixture, SomeMoves(3)); });
    if (bRelay) {
      fixture.WaitForSearches(3);
      fixture.SetSolvingState(SOLVING_STOP, 0);
    }
    const std::optional<int8_t> result = ResultUnlessHung(level, fixture);
    ASSERT_TRUE(result.has_value()) << "hung, relay " << bRelay;
    EXPECT_EQ(*result, bRelay ? 0 : 1) << bRelay;
    const std::vector<int16_t> stops = bRelay ? std::vector<int16_t>{first, SOLVING_OWNER_ALL, SOLVING_OWNER_ALL}
                                              : std::vector<int16_t>{int16_t(first + 1), SOLVING_OWNER_ALL};
    EXPECT_EQ(fixture.StopsSeen(), stops) << bRelay;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL})) << bRelay;
    EXPECT_EQ(fixture.m_nRunning.load(), 0) << bRelay;
  }
}

// A pause for one thread that takes the place of the stop handed to a worker
// still running (the window pauses the thread it shows) would leave the
// worker paused and the handover waiting for it: the stop is written again
// at once, after a mate and in the relay alike.
TEST(LevelSpawner, APauseThatReplacesAHandedStopIsOverwritten) {
  for (const bool bRelay : {false, true}) {
    TLevelFixture fixture;
    const int16_t first = fixture.FirstWorkerId();
    const TWorkerScript stopped = fixture.RunsUntilStopped();
    const TWorkerScript pausedOnce = [&](TChessboard& slot) {
      stopped(slot);
      fixture.SetSolvingState(SOLVING_PAUSE, slot.m_pSearchData->m_shWorkerId);
      return stopped(slot);
    };
    const TWorkerScript mates = [&](TChessboard&) {
      fixture.WaitForSearches(2);
      return int8_t(1);
    };
    ScriptWorkers(fixture, {bRelay ? stopped : mates, pausedOnce});
    std::future<int8_t> level = StartLevel([&] { return RunForcedMate(fixture, SomeMoves(2)); });
    if (bRelay) {
      fixture.WaitForSearches(2);
      fixture.SetSolvingState(SOLVING_STOP, 0);
    }
    const std::optional<int8_t> result = ResultUnlessHung(level, fixture);
    ASSERT_TRUE(result.has_value()) << "hung, relay " << bRelay;
    EXPECT_EQ(*result, bRelay ? 0 : 1) << bRelay;
    const int16_t paused = int16_t(first + 1);
    const std::vector<int16_t> stops =
        bRelay ? std::vector<int16_t>{first, paused, paused} : std::vector<int16_t>{paused, paused};
    EXPECT_EQ(fixture.StopsSeen(), stops) << bRelay;
  }
}

// After a mate the spawner stops a worker that runs a level of its own: that
// level hands the stop down to its workers, and the spawner waits while the
// stop is with them, until the owner is the worker's id again and the worker
// has ended. Nested levels of both kinds.
TEST(LevelSpawner, ACutOffWaitsWhileTheStoppedWorkersOwnLevelHandsTheStopDown) {
  for (const bool bPlain : {false, true}) {
    TLevelFixture fixture;
    fixture.m_Data.m_nRootWorkers = 2;
    std::atomic<int> innerSearches{0};
    std::vector<int16_t> innerIds;
    const TWorkerScript stopped = fixture.RunsUntilStopped();
    const TWorkerScript ownLevel = [&](TChessboard& slot) {
      // The worker's level, one full move further down in its copy.
      TChessboard& node = slot.m_pSearchData->m_pPlyStack[slot.m_nMoves - 1];
      node = slot;
      node.m_nMoves = uint16_t(slot.m_nMoves - 2);
      node.m_pParent = &slot;
      const int16_t innerFirst = int16_t(node.GetNextLevelFirstWorkerId(-1));
      innerIds = {innerFirst, int16_t(innerFirst + 1)};
      const std::vector<TMove> moves = SomeMoves(2);
      auto search = [&](TLevelWorkerCore& worker) {
        ++innerSearches;
        return stopped(*worker.m_pPlySlot);
      };
      if (bPlain) return RunPlainLevel<0, 0>(node, 2, moves.data(), false, TLevelHooks<TPlainLevelWorker>{search});
      return RunForcedMateLevel<TForcedMateCell{2, -1, 0, 1, 0, 9}>(node, 2, moves.data(),
                                                                    TLevelHooks<TLevelWorker>{search});
    };
    ScriptWorkers(fixture, {[&](TChessboard&) {
                              TSpinWait wait;
                              while (innerSearches.load() < 2) wait.Pause();
                              return int8_t(1);
                            },
                            ownLevel});
    std::future<int8_t> level = StartLevel([&] {
      const std::vector<TMove> moves = SomeMoves(2);
      return bPlain ? RunPlain(fixture, moves) : RunForcedMate(fixture, moves);
    });
    const std::optional<int8_t> result = ResultUnlessHung(level, fixture);
    ASSERT_TRUE(result.has_value()) << "hung, plain " << bPlain;
    EXPECT_EQ(*result, 1) << bPlain;
    EXPECT_EQ(fixture.StopsSeen(), innerIds) << bPlain;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState().m_nState, SOLVING_RUN) << bPlain;
  }
}

// A plain level's cut-off waits for the handover section that its parent
// may hold while it waits for this thread: a stop from above ends the wait.
TEST(LevelSpawner, APlainCutOffNeverBlocksOnTheHandoverSection) {
  TLevelFixture fixture;
  const int16_t first = fixture.FirstWorkerId();
  ScriptWorkers(fixture, {[&](TChessboard&) {
                            fixture.WaitForSearches(2);
                            return int8_t(1);
                          },
                          fixture.RunsUntilStopped()});
  std::unique_lock handover(g_csLevelStopHandover);
  std::future<int8_t> level = StartLevel([&] { return RunPlain(fixture, SomeMoves(2)); });
  fixture.WaitForSearches(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  fixture.SetSolvingState(SOLVING_STOP, 0);
  EXPECT_EQ(level.get(), 1);
  handover.unlock();
  EXPECT_EQ(fixture.StopsSeen(), std::vector<int16_t>{int16_t(first + 1)});
}

// A stop addressed to an id that no thread searching the problem has (left,
// say, by a redirect that put back a stop whose owner had ended meanwhile)
// is lifted by nobody: the cut-offs of both kinds and a relay go past it
// instead of waiting for ever, and stop the workers in their own names.
TEST(LevelSpawner, AStopForAnIdNoThreadHasHoldsUpNoHandover) {
  constexpr int16_t NOBODY = 999;
  for (const char* kind : {"forced-mate cut-off", "plain cut-off", "relay"}) {
    const bool bRelay = kind == std::string("relay");
    TLevelFixture fixture;
    const int16_t first = fixture.FirstWorkerId();
    // The first worker leaves the stop behind as it ends: with a mate for
    // the cut-offs, once the relay reached it for the relay.
    ScriptWorkers(fixture, {[&](TChessboard&) {
                              fixture.WaitForSearches(2);
                              TSpinWait wait;
                              while (bRelay && fixture.m_Problem.GetSolvingState() != TSolvingState{SOLVING_STOP, first})
                                wait.Pause();
                              fixture.SetSolvingState(SOLVING_STOP, NOBODY);
                              return int8_t(bRelay ? 0 : 1);
                            },
                            fixture.RunsUntilStopped()});
    std::future<int8_t> level = StartLevel([&] {
      const std::vector<TMove> moves = SomeMoves(2);
      return kind == std::string("plain cut-off") ? RunPlain(fixture, moves) : RunForcedMate(fixture, moves);
    });
    if (bRelay) {
      fixture.WaitForSearches(2);
      fixture.SetSolvingState(SOLVING_STOP, 0);  // the level above stops this thread
    }
    EXPECT_EQ(level.get(), bRelay ? 0 : 1) << kind;
    EXPECT_EQ(fixture.StopsSeen(), std::vector<int16_t>{int16_t(first + 1)}) << kind;
    // The cut-off gave the run back; the relay ends with the stop at the spawning thread.
    const TSolvingState state = fixture.m_Problem.GetSolvingState();
    if (bRelay)
      EXPECT_EQ(state, (TSolvingState{SOLVING_STOP, 0})) << kind;
    else
      EXPECT_EQ(state.m_nState, SOLVING_RUN) << kind;
  }
}

// Another group's stop, still meant for a thread that runs, holds a cut-off
// up only while the worker it would stop still searches: a worker that ends
// by itself meanwhile needs no stop.
TEST(LevelSpawner, ACutOffEndsWhenTheWorkerItWaitsToStopEnds) {
  for (bool bPlain : {false, true}) {
    TLevelFixture fixture;
    TLiveWorkerEntry otherGroup(fixture.m_Problem.m_LiveWorkerIds, 999);
    ScriptWorkers(fixture, {[&](TChessboard&) {
                              fixture.WaitForSearches(2);
                              fixture.SetSolvingState(SOLVING_STOP, 999);
                              return int8_t(1);
                            },
                            [&](TChessboard&) {
                              TSpinWait wait;
                              while (fixture.m_Problem.GetSolvingState().m_shOwner != 999) wait.Pause();
                              std::this_thread::sleep_for(std::chrono::milliseconds(30));
                              return int8_t(0);
                            }});
    EXPECT_EQ(bPlain ? RunPlain(fixture, SomeMoves(2)) : RunForcedMate(fixture, SomeMoves(2)), 1) << bPlain;
    EXPECT_EQ(fixture.m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, 999})) << bPlain;
  }
}

TEST(PlainLevel, TheLastRunningWorkerIsMarkedUnlessItRanAlone) {
  TLevelFixture fixture;
  std::atomic<bool> bMarked{false};
  ScriptWorkers(fixture, {Returns(0), Returns(0), [&](TChessboard& slot) {
                            fixture.WaitForSearches(3);
                            TSpinWait wait;
                            for (int round = 0; round < 2000 && !slot.m_pSearchData->m_bLastLevelWorker; ++round)
                              wait.Pause();
                            bMarked = slot.m_pSearchData->m_bLastLevelWorker != 0;
                            return int8_t(0);
                          }});
  EXPECT_EQ(RunPlain(fixture, SomeMoves(3)), 0);
  EXPECT_TRUE(bMarked);

  TLevelFixture single;
  single.m_Data.m_nRootWorkers = 1;
  ScriptWorkers(single, {[&](TChessboard& slot) {
                  bMarked = slot.m_pSearchData->m_bLastLevelWorker != 0;
                  return int8_t(0);
                }});
  EXPECT_EQ(RunPlain(single, SomeMoves(3)), 0);
  EXPECT_FALSE(bMarked);
}

// A split in two is taken only while processors are free, and its ids start
// above the levels' ranges: the machine has many processors.
TEST(PlainLevel, ABruteForceRunSplitsInTwoWithIdsFromThePool) {
  constexpr uint64_t LOGICAL = 32;
  const TScopedProcessorCounts machine(LOGICAL, LOGICAL / 2);
  TLevelFixture fixture;
  fixture.m_Problem.m_bBruteForceRun = 1;
  const int16_t first = TWorkerIdPool::FirstId(LOGICAL);
  fixture.m_Scripts[first] = Returns(0);
  fixture.m_Scripts[int16_t(first + 1)] = Returns(-1);
  EXPECT_EQ(RunPlain(fixture, SomeMoves(10), true), -1);
  EXPECT_EQ(fixture.m_nSearches.load(), 2);
  EXPECT_EQ(fixture.m_Problem.m_WorkerIdPool.Allocate(LOGICAL), first);  // given back
}

TEST(PlainLevel, AWorkerOfAnUnbuiltNodeKindFailsInsteadOfAnswering) {
  TPlainLevelWorker worker;
  TLevelFixture fixture;
  worker.m_pPlySlot = &fixture.m_Node;
  worker.nBlackNodeKind = 3;
  EXPECT_THROW(RunPlainLevelWorkerSearch(worker), std::runtime_error);
}

// A worker of every node kind, with and without the search log, runs the
// white node of its record: Rh8 mates.
TEST(PlainLevel, AWorkerOfEveryNodeKindSearchesWithItsWhiteNode) {
  int32_t id = 73000;
  for (const int kind : {NODE_KIND_SOLVING, NODE_KIND_DEFENCE_REPORT, NODE_KIND_DEFENCE_PROOF}) {
    for (const bool bLogMoves : {false, true}) {
      TSearchProblem problem("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
      problem.Root().m_nRootMoves = 5;
      TSearchLogCapture log(problem.Root(), ++id);
      TPlainLevelWorker worker;
      worker.m_pPlySlot = &problem.Root();
      worker.nBlackNodeKind = kind;
      worker.bLogMoves = bLogMoves;
      EXPECT_EQ(RunPlainLevelWorkerSearch(worker), RESULT_MATE) << kind << " " << bLogMoves;
      EXPECT_EQ(!log.Take().empty(), bLogMoves) << kind;
    }
  }
}

// A record that names no cell fails with the text of the field that
// decided, and a level whose worker fails throws that failure in the
// spawning thread, never "no mate".
TEST(ForcedMateLevel, ArgumentsWithoutAnInstanceAreFailuresWithTheirMessages) {
  struct TCase {
    uint8_t level;
    int8_t verify;
    int16_t depth;
    const char* message;
    uint8_t log = 0, probe = 1, cap = 0;
  };
  constexpr const char* DEPTH = "m_shLookForQuickerMateDepth";
  const TCase cases[] = {
      {10, 0, 9, "bAllowExceptions"},
      {10, 2, 10, "bAllowExceptions"},  // the level decides first
      {2, 2, 9, "VerifyHeuristics"},
      {2, -2, 0x7fff, "VerifyHeuristics"},
      {2, 0, 10, DEPTH},
      {2, 0, 3, DEPTH},  // the evaluator's depths are cells no record reaches
      {0, 0, 0, DEPTH, 0, 1, 1},
      {3, 0, 0, DEPTH, 0, 1, 1},
      {2, 0, -9, DEPTH},  // the depth of a record nobody filled
      // The fallback's depths serve level 2 without the log, with the probe and without the cap only.
      {3, 0, -11, DEPTH},
      {7, -1, -0x7fff, DEPTH},
      {2, 0, -11, DEPTH, 1, 1, 0},
      {2, 1, -0x7fff, DEPTH, 0, 1, 1},
      {2, -1, -11, DEPTH, 0, 0, 0},
      {2, 0, -0x7fff, DEPTH, 2, 2, 0},
  };
  TLevelFixture fixture;
  for (const TCase& c : cases) {
    TLevelWorker worker;
    worker.m_pPlySlot = &fixture.m_Node;
    worker.FFMLevel = c.level;
    worker.VerifyHeuristics = c.verify;
    worker.m_shLookForQuickerMateDepth = c.depth;
    worker.bLogMoves = c.log;
    worker.bProbeTempReg = c.probe;
    worker.bCapDepthAfterQueenMove = c.cap;
    try {
      RouteForcedMateWorker(worker);
      ADD_FAILURE() << int(c.level) << " " << int(c.verify) << " " << c.depth;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("Error: no implementation in FindMateMultithreadingLevelThreadProcFFM for ") + c.message)
          << int(c.level) << " " << int(c.verify) << " " << c.depth;
    }
  }
  const std::vector<TMove> moves = SomeMoves(4);
  const TLevelHooks<TLevelWorker> hooks{RouteForcedMateWorker};
  EXPECT_THROW((RunForcedMateLevel<TForcedMateCell{2, 0, 0, 1, 0, 10}>(fixture.m_Node, 4, moves.data(), hooks)),
               std::runtime_error);
}

// Notes, in the worker's thread, the cell the dispatch handed it.
struct TReachedCellSpy {
  static inline thread_local TForcedMateCell t_Reached{};

  template <TForcedMateCell Cell>
  static int8_t Run(TLevelWorker&) {
    t_Reached = Cell;
    return RESULT_NO_MATE;
  }
};

// Every worker record of a forced-mate level holds the six arguments of the
// spawning search, and the workers' dispatch takes it to the cell of those
// six values: the spawner of every cell, each with a spy for its workers.
TEST(ForcedMateLevel, EveryRecordHoldsTheArgumentsOfTheSpawningSearch) {
  const std::vector<TMove> moves = SomeMoves(4);
  const std::vector<TForcedMateSpawnerRow> spawners = ForcedMateSpawners();
  for (const TForcedMateSpawnerRow& row : spawners) {
    const TForcedMateCell& cell = row.m_Cell;
    TLevelFixture fixture;
    std::mutex mutex;
    std::vector<TForcedMateCell> seen, reached;
    const TLevelHooks<TLevelWorker> hooks{[&](TLevelWorker& worker) {
      const int8_t result = RouteForcedMateWorkerWith<TReachedCellSpy>(worker);
      std::lock_guard lock(mutex);
      seen.push_back({worker.FFMLevel, worker.VerifyHeuristics, worker.bLogMoves, worker.bProbeTempReg,
                      worker.bCapDepthAfterQueenMove, worker.m_shLookForQuickerMateDepth});
      reached.push_back(TReachedCellSpy::t_Reached);
      return result;
    }};
    const std::string name = std::to_string(cell.m_nLevel) + " " + std::to_string(cell.m_nVerify) + " " +
                             std::to_string(cell.m_bLog) + std::to_string(cell.m_bProbe) +
                             std::to_string(cell.m_bCap) + " " + std::to_string(cell.m_nDepth);
    EXPECT_EQ(row.m_pSpawn(fixture.m_Node, 4, moves.data(), hooks), RESULT_NO_MATE) << name;
    EXPECT_EQ(seen.size(), 4u) << name;
    const auto isCell = [&](const TForcedMateCell& record) { return record == cell; };
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), isCell)) << name;
    EXPECT_TRUE(std::all_of(reached.begin(), reached.end(), isCell)) << name << ": the dispatch took another cell";
  }
  EXPECT_EQ(spawners.size(), 726u);
  // The record's depth field holds the fallback's depths as they are.
  TLevelWorker worker;
  worker.m_shLookForQuickerMateDepth = -11;
  EXPECT_EQ(uint16_t(worker.m_shLookForQuickerMateDepth), 0xfff5);
}

TEST(ForcedMateLevel, IsRefusedAtADepthNoDispatcherServes) {
  TLevelFixture fixture;
  const std::vector<TMove> moves = SomeMoves(4);
  // The evaluator's depths spread over no level, nor do the fallback's
  // outside level 2 without the log, with the probe and without the cap.
  TChessboard& node = fixture.m_Node;
  EXPECT_EQ((node.RunFindMateMultithreadingLevelFFM<TForcedMateCell{3, 0, 0, 1, 1, 0}>(4, moves.data(), 0x7fff)),
            LEVEL_NOT_SET_UP);
  EXPECT_EQ((node.RunFindMateMultithreadingLevelFFM<TForcedMateCell{3, 0, 0, 1, 0, 3}>(4, moves.data(), 0x7fff)),
            LEVEL_NOT_SET_UP);
  EXPECT_EQ((node.RunFindMateMultithreadingLevelFFM<TForcedMateCell{3, 0, 0, 1, 0, -11}>(4, moves.data(), 0x7fff)),
            LEVEL_NOT_SET_UP);
  EXPECT_EQ((node.RunFindMateMultithreadingLevelFFM<TForcedMateCell{2, 0, 1, 1, 0, -11}>(4, moves.data(), 0x7fff)),
            LEVEL_NOT_SET_UP);
  EXPECT_EQ((node.RunFindMateMultithreadingLevelFFM<TForcedMateCell{2, 1, 0, 0, 0, -0x7fff}>(4, moves.data(), 0x7fff)),
            LEVEL_NOT_SET_UP);
  EXPECT_EQ((node.RunFindMateMultithreadingLevelFFM<TForcedMateCell{2, -1, 0, 1, 1, -0x7fff}>(4, moves.data(), 0x7fff)),
            LEVEL_NOT_SET_UP);
  // A capped record of a served depth runs its cell like any other: here
  // on a mate in one.
  TSearchProblem mateInOne("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
  TLevelWorker worker;
  worker.m_pPlySlot = &mateInOne.Root();
  worker.m_shLookForQuickerMateDepth = FFM_DEPTH_BY_POSITION;
  worker.bCapDepthAfterQueenMove = 1;
  EXPECT_EQ(RouteForcedMateWorker(worker), RESULT_MATE);
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>

#include "app/settings.h"
#include "search/threads/pass_problem_support.h"
#include "search/threads/scheduler/scheduler.h"
#include "search/threads/scheduler/scheduler_fakes_support.h"
#include "support/scoped_setting.h"

namespace {

std::atomic<int> g_nFinishedJobs{0};
std::atomic<int> g_nMostThreads{0};

// The finished jobs, and the most system threads seen as each ended.
void CountFinishedJob(TSearchData*, TSearchData*) {
  ++g_nFinishedJobs;
  const int threads = CountProcessThreads();
  for (int most = g_nMostThreads; threads > most && !g_nMostThreads.compare_exchange_weak(most, threads);) {
  }
}

// The public problems are too short for the scheduler band, which begins
// at 15 plies left below the multithreading levels: a mate in ten of king,
// queen and rook against the king reaches it with one level, and each reply
// is settled quickly. (The selection marks this root F_QUICK_SEARCH_DEEPER,
// as the node analysis marks the lines after Black's capture of the queen,
// keeping the scheduler off below 17 plies: the mate in nine keeps its keys
// but leaves the scheduler nothing; a second plain level would do the same.)
// The threads do not help one another here: a run that helps starts no
// scheduler.
TEST(SchedulerKeys, ADeepProblemGivesTheKeysOfOneThread) {
  const char* fen = "8/8/8/4k3/8/8/8/K5QR w - - 0 1";
  const TScopedSetting noHelping(g_bHelpRunningFirstMoves, 0);
  const TSchedulerDisplayHook previous = g_pfnSchedulerDisplayHook.exchange(&CountFinishedJob);
  for (int moves : {9, 10}) {
    const std::set<std::string> oneThread = SolveKeysWithThreads(fen, moves, 1);
    const int levels = 1;
    for (int schedulerLevels : {2, 3}) {
      g_nFinishedJobs = 0;
      g_nMostThreads = 0;
      const int threads = CountProcessThreads();
      EXPECT_EQ(SolveKeysWithThreads(fen, moves, 8, levels, schedulerLevels), oneThread) << moves << schedulerLevels;
      // The jobs run on the pass threads: no thread beyond those eight.
      EXPECT_LE(g_nMostThreads.load(), threads + 8) << moves << schedulerLevels;
      if (moves >= 10) {
        EXPECT_GT(g_nFinishedJobs.load(), 0)
            << "no job in the mate in " << moves << " with " << schedulerLevels << " levels";
      }
    }
  }
  g_pfnSchedulerDisplayHook = previous;
}

TEST(SchedulerKeys, ThreadsThatHelpOneAnotherRunNoJob) {
  const char* fen = "8/8/8/4k3/8/8/8/K5QR w - - 0 1";
  const std::set<std::string> oneThread = SolveKeysWithThreads(fen, 10, 1);
  const TSchedulerDisplayHook previous = g_pfnSchedulerDisplayHook.exchange(&CountFinishedJob);
  g_nFinishedJobs = 0;
  EXPECT_EQ(SolveKeysWithThreads(fen, 10, 8, 1, 2), oneThread);
  EXPECT_EQ(g_nFinishedJobs.load(), 0);
  g_pfnSchedulerDisplayHook = previous;
}

}  // namespace

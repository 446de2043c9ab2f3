#include <gtest/gtest.h>

#include <atomic>

#include "pass_problem_support.h"
#include "search/threads/scheduler.h"

namespace {

std::atomic<int> g_nFinishedJobs{0};

void CountFinishedJob(TSearchData*, TSearchData*) { ++g_nFinishedJobs; }

// The public problems are too short for the scheduler band, which begins
// at 15 plies left below the multithreading levels: mates in nine and ten
// of king, queen and rook against the king reach it with one level, and
// each reply is settled quickly. (The deep lines follow Black's capture of
// the queen, after which the node analysis finds no decisive promotion and
// marks the positions F_QUICK_SEARCH_DEEPER, keeping the scheduler off
// below 17 plies; a second plain level would leave it nothing.)
TEST(SchedulerKeys, ADeepProblemGivesTheKeysOfOneThread) {
  const char* fen = "8/8/8/4k3/8/8/8/K5QR w - - 0 1";
  const TSchedulerDisplayHook previous = g_pfnSchedulerDisplayHook.exchange(&CountFinishedJob);
  for (int moves : {9, 10}) {
    const std::set<std::string> oneThread = SolveKeysWithThreads(fen, moves, 1);
    const int levels = 1;
    for (int schedulerLevels : {2, 3}) {
      g_nFinishedJobs = 0;
      EXPECT_EQ(SolveKeysWithThreads(fen, moves, 8, levels, schedulerLevels), oneThread) << moves << schedulerLevels;
      EXPECT_GT(g_nFinishedJobs.load(), 0) << "no job in the mate in " << moves << " with " << schedulerLevels << " levels";
    }
  }
  g_pfnSchedulerDisplayHook = previous;
}

}  // namespace

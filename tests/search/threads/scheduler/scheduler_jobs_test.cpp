#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "search/threads/scheduler/scheduler.h"
#include "search/threads/scheduler/scheduler_fakes_support.h"

namespace {

constexpr uint16_t NODE_PLIES = TSchedulerFixture::NODE_PLIES;

TSchedulerServices g_NestedServices{};

// A job that runs a scheduler of its own one full move further down, with
// one fake job (slot 100), and answers what that job answers.
int8_t RunNestingJob(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TChessboard& inner = position.CopyToNextPly();
  inner.m_nMoves = uint16_t(position.m_nMoves - 1);
  std::unique_ptr<TScheduler> nested =
      TScheduler::Create(inner, data.FindSchedulerJobAbove(inner.m_nMoves), 0, std::nullopt, g_NestedServices);
  {
    std::lock_guard lock(data.m_csSchedulerJobs);
    data.m_mapSchedulerJobs[inner.m_nMoves] = nested.get();
  }
  TChessboard& child = inner.CopyToNextPly();
  child.m_nMoves = uint16_t(inner.m_nMoves - 1);
  child.m_HeurParams = 100;
  bool bCapReached;
  if (!nested->SubmitJob(child, 0, 1, bCapReached, &RunFakeJob)) return -1;
  int8_t result;
  while ((result = nested->WaitForSlot(0)) == -2) {
  }
  return result;
}

class SchedulerJobs : public TSchedulerFixture {
 protected:
  SchedulerJobs() { g_NestedServices = {&m_NestedClock, &m_Pool, 1}; }

  std::unique_ptr<TScheduler> Make(uint8_t leadCount = 0) {
    return TScheduler::Create(Node(), nullptr, leadCount, std::nullopt, m_Services);
  }

  bool Submit(TScheduler& scheduler, uint8_t slot, TJobSearch search = &RunFakeJob) {
    bool bCapReached;
    return scheduler.SubmitJob(Child(slot), slot, 8, bCapReached, search);
  }

  // The slot's job runs until its first slice is used up.
  void RunOutFirstSlice(TScheduler& scheduler, uint8_t slot) {
    ASSERT_TRUE(Submit(scheduler, slot));
    ExpireSliceWhenStarted(slot, 3000);
    ASSERT_EQ(scheduler.WaitForSlot(slot), -2);
    JoinHelpers();
  }

  TManualClock m_NestedClock{100000};
};

}  // namespace

TEST_F(SchedulerJobs, ASliceRunOutSuspendsTheJobWhereItStoodUntilItIsChosenAgain) {
  auto scheduler = Make();
  RunOutFirstSlice(*scheduler, 0);
  EXPECT_EQ(scheduler->GetSlotCost(0), 30u);
  EXPECT_EQ(scheduler->CountRunningJobs(), 1);     // suspended, not ended
  EXPECT_EQ(scheduler->ChooseNextSlot(true), -1);  // the first slice is used up: the next move goes out

  ReleaseFakeJob(1, -1);
  ASSERT_TRUE(Submit(*scheduler, 1));
  EXPECT_EQ(scheduler->FirstLiveSlot(), 0);
  EXPECT_EQ(scheduler->WaitForSlot(1), -1);

  g_FakeJobs[0].m_nPlyValue = 19;
  ReleaseFakeJob(0, -3);
  EXPECT_EQ(scheduler->ChooseNextSlot(false), 0);
  EXPECT_EQ(scheduler->WaitForSlot(0), -3);
  EXPECT_EQ(g_FakeJobs[0].m_nResumptions, 1);  // it went on from its suspension point
  EXPECT_EQ(scheduler->GetSlotPlyValue(0), 19);
  EXPECT_EQ(scheduler->ChooseNextSlot(false), -1);
  EXPECT_EQ(scheduler->CountRunningJobs(), 0);
  EXPECT_EQ(scheduler->GetMateSlot(), 0);
}

TEST_F(SchedulerJobs, AResumedJobCanMate) {
  auto scheduler = Make();
  RunOutFirstSlice(*scheduler, 0);
  ReleaseFakeJob(0, 1);
  EXPECT_EQ(scheduler->WaitForSlot(0), 1);
  EXPECT_EQ(scheduler->GetMateSlot(), 1);
}

// Each job runs on the node's thread and keeps only its stack while it is
// suspended: the jobs of a long search add no system thread however many
// there are.
TEST_F(SchedulerJobs, SuspendedJobsHoldNoSystemThread) {
  constexpr int JOBS = 64;
  auto scheduler = Make();
  // Counted once the first job is out: a sanitizer's runtime starts a
  // thread of its own with the first helper thread.
  RunOutFirstSlice(*scheduler, 0);
  const int threads = CountProcessThreads();
  for (uint8_t slot = 0; slot < JOBS; ++slot) {
    if (slot > 0) RunOutFirstSlice(*scheduler, slot);
    EXPECT_EQ(g_FakeJobs[slot].m_nThreadId, CurrentThreadId());
  }
  EXPECT_EQ(scheduler->CountRunningJobs(), JOBS);
  EXPECT_EQ(CountProcessThreads(), threads);
}

TEST_F(SchedulerJobs, RedirectAtTheNodeSettlesTheSlotAsDoubtfulAndRestoresTheState) {
  TProblem& problem = m_Problem.Problem();
  problem.m_nRedirectSavedState = SOLVING_PAUSE;
  problem.m_shRedirectSavedOwner = 3;
  problem.m_shRedirectMoves = NODE_PLIES;
  auto scheduler = Make();
  ASSERT_TRUE(Submit(*scheduler, 0));
  problem.SetSolvingState(SOLVING_REDIRECT, SOLVING_OWNER_ALL);
  ExpireSliceWhenStarted(0, 3000);
  EXPECT_EQ(scheduler->WaitForSlot(0), -2);
  EXPECT_EQ((problem.GetSolvingState()), (TSolvingState{SOLVING_PAUSE, 3}));
  EXPECT_TRUE(g_FakeJobs[0].m_bEnded);  // cancelled and run to its end: it counts no longer
  EXPECT_EQ(scheduler->CountRunningJobs(), 0);
  EXPECT_EQ(scheduler->ChooseNextSlot(false), 0);
  EXPECT_EQ(scheduler->WaitForSlot(0), -1);
  problem.SetSolvingState(SOLVING_RUN, SOLVING_OWNER_ALL);
}

TEST_F(SchedulerJobs, ASlotSubmittedAgainRetiresItsOldJobFirst) {
  auto scheduler = Make();
  RunOutFirstSlice(*scheduler, 0);
  // The slot's move now names another position, searched by fake job 1.
  ReleaseFakeJob(1, -1);
  TChessboard& other = Child(0);
  other.m_HeurParams = 1;
  bool bCapReached;
  ASSERT_TRUE(scheduler->SubmitJob(other, 0, 8, bCapReached, &RunFakeJob));
  EXPECT_TRUE(g_FakeJobs[0].m_bCancelled && g_FakeJobs[0].m_bEnded);
  EXPECT_EQ(scheduler->WaitForSlot(0), -1);
  EXPECT_EQ(scheduler->CountRunningJobs(), 0);
  EXPECT_EQ(scheduler->ChooseNextSlot(false), -1);
}

TEST_F(SchedulerJobs, DestructionEndsSuspendedAndUnstartedJobsAndParksTheirThreads) {
  const int32_t runningBefore = g_nSchedulerJobsRunning;
  {
    auto scheduler = Make();
    RunOutFirstSlice(*scheduler, 0);
    ASSERT_TRUE(Submit(*scheduler, 1));  // handed out, never waited for
    EXPECT_FALSE(g_FakeJobs[1].m_bStarted);
    EXPECT_EQ(scheduler->CountRunningJobs(), 2);
  }
  EXPECT_TRUE(g_FakeJobs[0].m_bCancelled && g_FakeJobs[0].m_bEnded);  // it left from its suspension point
  EXPECT_TRUE(g_FakeJobs[1].m_bCancelled && g_FakeJobs[1].m_bEnded);  // it started cancelled
  EXPECT_EQ(g_nSchedulerJobsRunning, runningBefore);
  EXPECT_EQ(m_Pool.CountParked(), 2u);
}

TEST_F(SchedulerJobs, AJobsErrorIsThrownInTheNodeThreadNotReadAsPassedOver) {
  auto scheduler = Make();
  g_FakeJobs[0].m_bThrows = true;
  ReleaseFakeJob(0, 0);
  ASSERT_TRUE(Submit(*scheduler, 0));
  EXPECT_THROW(scheduler->WaitForSlot(0), std::runtime_error);
  EXPECT_THROW(scheduler->WaitForSlot(0), std::runtime_error);  // also once finished
}

TEST_F(SchedulerJobs, TheCapOnRunningJobsRefusesTheSubmission) {
  const uint32_t budget = g_nSchedulerMemoryBudgetMB;
  g_nSchedulerMemoryBudgetMB = 2;  // room for one job with its stack
  auto scheduler = Make();
  bool bCapReached = true;
  EXPECT_TRUE(scheduler->SubmitJob(Child(0), 0, 8, bCapReached, &RunFakeJob));
  EXPECT_FALSE(bCapReached);
  EXPECT_FALSE(scheduler->SubmitJob(Child(1), 1, 8, bCapReached, &RunFakeJob));
  EXPECT_TRUE(bCapReached);
  g_nSchedulerMemoryBudgetMB = budget;
}

TEST_F(SchedulerJobs, JobsCopyThePositionAndLinkToTheNodeThread) {
  auto scheduler = Make();
  static std::atomic<const TChessboard*> s_Root;
  static std::atomic<bool> s_Chained;
  const TJobSearch inspect = [](TChessboard& position) -> int8_t {
    s_Root = position.m_pSearchData->m_pRootChessboard;
    s_Chained = position.m_pSearchData->m_bChained == NODE_PLIES;
    return position.m_nMoves == NODE_PLIES - 1 && position.m_pParent->m_nMoves == NODE_PLIES ? 0 : -1;
  };
  ASSERT_TRUE(Submit(*scheduler, 0, inspect));
  EXPECT_EQ(scheduler->WaitForSlot(0), 0);
  EXPECT_EQ(s_Root.load(), Node().m_pSearchData->m_pRootChessboard);  // the node thread's search root
  EXPECT_TRUE(s_Chained);
}

// The outer slice runs out while the nested job runs: both jobs give the
// thread up, and both go on where they stood when the outer one is resumed.
TEST_F(SchedulerJobs, NestedSchedulerIsSuspendedAndResumedWithItsJob) {
  auto scheduler = Make();
  TSearchData& data = *Node().m_pSearchData;
  data.m_mapSchedulerJobs[NODE_PLIES] = scheduler.get();
  ASSERT_TRUE(Submit(*scheduler, 0, &RunNestingJob));
  ExpireSliceWhenStarted(100, 3000);
  EXPECT_EQ(scheduler->WaitForSlot(0), -2);
  JoinHelpers();
  EXPECT_EQ(g_FakeJobs[100].m_nResumptions, 0);
  ReleaseFakeJob(100, 1);
  EXPECT_EQ(scheduler->WaitForSlot(0), 1);
  EXPECT_EQ(g_FakeJobs[100].m_nResumptions, 1);
  data.m_mapSchedulerJobs.erase(NODE_PLIES);
}

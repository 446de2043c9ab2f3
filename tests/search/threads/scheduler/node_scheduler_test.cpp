/*
 * Checks when a node gets a scheduler of its own and how it steers the node's moves. The decision
 * is tested first as a pure function of facts. The other tests play the white node: they begin the
 * scheduler, submit child positions in order, act on each returned step, and drain what is still
 * suspended after the last move. The jobs are scripted fakes, and since the test thread blocks
 * inside Submit, Next or Drain, helper threads release jobs or move the clock meanwhile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "search/threads/scheduler/node_scheduler.h"
#include "search/threads/scheduler/scheduler_fakes_support.h"

namespace {

// A node in the scheduler band: S 4, one plain level, 23 plies at the root.
TSchedulerFacts BandNode() { return {4, 1, true, 17, 23, false, 3, 2, 0, false, false, false}; }

// Each case changes one or two facts of a node that qualifies, 17 plies left of 23. The case with
// too few plies lowers both to 13 and 19, which keeps the distance of 6, so only the plies left
// can cause the refusal. With 27 at the root the distance grows to 10, past the band's last level
// at 8.
TEST(DecideScheduler, TheBandBelowThePlainLevels) {
  struct {
    const char* name;
    std::function<void(TSchedulerFacts&)> change;
    TSchedulerForm form;
  } cases[] = {
      {"in the band", [](TSchedulerFacts&) {}, TSchedulerForm::Normal},
      {"deepest band level", [](TSchedulerFacts& f) { f.m_nMoves = 15; }, TSchedulerForm::Normal},
      {"15 plies with the deeper quick searches", [](TSchedulerFacts& f) { f.m_nMoves = 15, f.m_bQuickSearchDeeper = true; },
       TSchedulerForm::None},
      {"too few plies left", [](TSchedulerFacts& f) { f.m_nMoves = 13, f.m_nRootMoves = 19; }, TSchedulerForm::None},
      {"within the plain levels", [](TSchedulerFacts& f) { f.m_nMultithreadingLevels = 4; }, TSchedulerForm::None},
      {"below the band", [](TSchedulerFacts& f) { f.m_nRootMoves = 27; }, TSchedulerForm::Deep},
      {"below the band, one officer", [](TSchedulerFacts& f) { f.m_nRootMoves = 27, f.m_nWhiteOfficers = 1; },
       TSchedulerForm::None},
      {"below the band, no lead", [](TSchedulerFacts& f) { f.m_nRootMoves = 27, f.m_nLeadCount = 1; },
       TSchedulerForm::None},
      {"below the band, own scheduler off", [](TSchedulerFacts& f) { f.m_nRootMoves = 27, f.m_bCustomScheduler = false; },
       TSchedulerForm::None},
      {"no scheduler levels", [](TSchedulerFacts& f) { f.m_nSchedulerLevels = 0; }, TSchedulerForm::None},
      {"nine levels", [](TSchedulerFacts& f) { f.m_nSchedulerLevels = 9; }, TSchedulerForm::Normal},
      {"ten levels are refused", [](TSchedulerFacts& f) { f.m_nSchedulerLevels = 10; }, TSchedulerForm::None},
      {"in a probe", [](TSchedulerFacts& f) { f.m_nProbeNesting = 1; }, TSchedulerForm::None},
      {"king walk met", [](TSchedulerFacts& f) { f.m_bKingWalk = true; }, TSchedulerForm::None},
      {"pinning queen", [](TSchedulerFacts& f) { f.m_bPinningQueen = true; }, TSchedulerForm::None},
      {"single queen", [](TSchedulerFacts& f) { f.m_bSingleQueenUnsettled = true; }, TSchedulerForm::None},
      {"threads helping one another", [](TSchedulerFacts& f) { f.m_bHelpedRun = true; }, TSchedulerForm::None},
  };
  for (const auto& c : cases) {
    // Fresh facts for each case, so that no change leaks into the next.
    TSchedulerFacts facts = BandNode();
    c.change(facts);
    EXPECT_EQ(DecideScheduler(facts), c.form) << c.name;
  }
}

struct TReply {
  int index, result;
  bool operator==(const TReply&) const = default;
};

class NodeScheduler : public TSchedulerFixture {
 protected:
  // The scheduler ends and the helpers are joined while the members they use still exist; the base
  // destructor would come too late for m_Jobs. A helper whose condition never holds would block
  // here forever. The solving state goes back to running after tests that stop it.
  ~NodeScheduler() override {
    m_Jobs.End();
    JoinHelpers();
    m_Problem.Problem().StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }

  TSearchData& Data() { return *Node().m_pSearchData; }

  // A failed ASSERT leaves only this function, so the calling test still runs on.
  void Begin() { ASSERT_EQ(m_Jobs.Begin(Node(), 0, m_Services), TNodeScheduler::TStart::Active); }

  // Submits the move and follows the steps as the white node does up to
  // the next move or a mate; the replies are collected.
  TJobStep::TKind Move(uint8_t index, uint8_t count) {
    return Follow(m_Jobs.Submit(Child(index), index, count, &RunFakeJob));
  }

  // Replies of 0 or below are noted and the next step is asked for; a positive one is a mate and
  // ends the walk. A caller that gets Reply back therefore knows a mate was the last one
  // collected.
  TJobStep::TKind Follow(TJobStep step) {
    for (; step.m_Kind == TJobStep::TKind::Reply; step = m_Jobs.Next()) {
      m_Replies.push_back({step.m_nMoveIndex, step.m_nResult});
      if (step.m_nResult > 0) return step.m_Kind;
    }
    return step.m_Kind;
  }

  // The job's slice runs out: it stays suspended.
  void RunOutFirstSlice(uint8_t index, uint8_t count) {
    // The helper must be set up before the move goes out, because Move blocks until the job's
    // slice is over.
    ExpireSliceWhenStarted(index, 3000);
    EXPECT_EQ(Move(index, count), TJobStep::TKind::NextMove);
    JoinHelpers();
  }

  TNodeScheduler m_Jobs;
  std::vector<TReply> m_Replies;
};

}  // namespace

TEST_F(NodeScheduler, BeginRegistersTheSchedulerForTheThreadAndEndRemovesIt) {
  Begin();
  EXPECT_TRUE(m_Jobs.IsActive());
  // The map's key is the node's plies left, 15, and a position with 13 plies finds the entry from
  // below.
  EXPECT_EQ(Data().m_mapSchedulerJobs.count(15), 1u);
  EXPECT_NE(Data().FindSchedulerJobAbove(13), nullptr);
  m_Jobs.End();
  EXPECT_FALSE(m_Jobs.IsActive());
  EXPECT_TRUE(Data().m_mapSchedulerJobs.empty());
}

TEST_F(NodeScheduler, NoSchedulerOutsideTheBandOrWithTwelveRegistered) {
  Node().m_nMoves = 13;
  EXPECT_EQ(m_Jobs.Begin(Node(), 0), TNodeScheduler::TStart::NoScheduler);
  Node().m_nMoves = 15;
  // The keys 101, 103, up to 123 make twelve entries, so the refusal comes from their number and
  // not from a clash with the node's own key 15.
  for (uint16_t key = 101; key < 125; key += 2) Data().m_mapSchedulerJobs[key] = nullptr;
  EXPECT_EQ(m_Jobs.Begin(Node(), 0), TNodeScheduler::TStart::NoScheduler);
  Data().m_mapSchedulerJobs.clear();
}

// The answer differs from NoScheduler, which would let the node go on and search its moves itself.
TEST_F(NodeScheduler, AStopMeantForTheThreadEndsTheNodeBeforeAScheduler) {
  m_Problem.Problem().StopAllSolving();
  EXPECT_EQ(m_Jobs.Begin(Node(), 0), TNodeScheduler::TStart::ReturnZero);
}

TEST_F(NodeScheduler, RepliesOfFinishedJobsComeAtOnceAndMovesGoOut) {
  Begin();
  // Both jobs are released before they are submitted, so each finishes within its first slice and
  // no clock jump is needed.
  ReleaseFakeJob(0, 0);
  ReleaseFakeJob(1, -1);
  EXPECT_EQ(Move(0, 2), TJobStep::TKind::NextMove);
  EXPECT_EQ(Move(1, 2), TJobStep::TKind::NextMove);
  EXPECT_EQ(Follow(m_Jobs.Drain()), TJobStep::TKind::NextMove);
  EXPECT_EQ(m_Replies, (std::vector<TReply>{{0, 0}, {1, -1}}));
}

TEST_F(NodeScheduler, AMateOfAResumedJobIsReportedOnceTheLastMoveIsOut) {
  Begin();
  RunOutFirstSlice(0, 2);
  // Job 0 is suspended, so its release shows no effect while move 1 is handled. Drain lets it run
  // again, which is why the reply of move 1 stands first.
  ReleaseFakeJob(0, 1);  // it mates once it runs again
  ReleaseFakeJob(1, 0);
  EXPECT_EQ(Move(1, 2), TJobStep::TKind::NextMove);
  EXPECT_EQ(Follow(m_Jobs.Drain()), TJobStep::TKind::Reply);
  EXPECT_EQ(m_Replies, (std::vector<TReply>{{1, 0}, {0, 1}}));
  EXPECT_EQ(g_FakeJobs[0].m_nResumptions, 1);
}

TEST_F(NodeScheduler, RepetitionReplyCarriesTheJobsPlyValueToTheNode) {
  Begin();
  RunOutFirstSlice(0, 2);
  ReleaseFakeJob(1, 0);
  EXPECT_EQ(Move(1, 2), TJobStep::TKind::NextMove);
  // The child has 15 - 1 = 14 plies left, so 14 is the entry that the job leaves its value in. The
  // node must end with the job's 21 in place of the 23.
  Data().m_ashPlyValue[14] = 23;  // a stale bound above the job's
  g_FakeJobs[0].m_nPlyValue = 21;
  When([] { return g_FakeJobs[0].m_nResumptions.load() == 1; }, [] { ReleaseFakeJob(0, -3); });
  EXPECT_EQ(Follow(m_Jobs.Drain()), TJobStep::TKind::NextMove);
  EXPECT_EQ(m_Replies, (std::vector<TReply>{{1, 0}, {0, -3}}));
  EXPECT_EQ(Data().m_ashPlyValue[14], 21);
}

TEST_F(NodeScheduler, AMoveAJobGaveUpWithoutAVerdictIsSearchedAgainOnce) {
  Begin();
  RunOutFirstSlice(0, 2);
  ReleaseFakeJob(1, -2);  // a black node below a redirect's target
  // Submit is called directly because the step itself is checked; the result -2 comes back as
  // SearchAgain and never as a reply, so the list stays empty to the end.
  TJobStep step = m_Jobs.Submit(Child(1), 1, 2, &RunFakeJob);
  EXPECT_EQ(step.m_Kind, TJobStep::TKind::SearchAgain);
  EXPECT_EQ(step.m_nMoveIndex, 1);
  EXPECT_EQ(m_Jobs.Next().m_Kind, TJobStep::TKind::NextMove);
  When([] { return g_FakeJobs[0].m_nResumptions.load() == 1; }, [] { ReleaseFakeJob(0, -2); });
  step = m_Jobs.Drain();
  EXPECT_EQ(step.m_Kind, TJobStep::TKind::SearchAgain);
  EXPECT_EQ(step.m_nMoveIndex, 0);
  EXPECT_EQ(Follow(m_Jobs.Next()), TJobStep::TKind::NextMove);
  EXPECT_TRUE(m_Replies.empty());
}

// The pattern is marked before the first job. Its move is handed back once, and then the scheduler
// is over although two of the three moves have not gone out.
TEST_F(NodeScheduler, KingWalkJobThatGaveUpIsSearchedAgainNotWaitedForever) {
  Begin();
  m_Problem.Problem().MarkKingWalkPattern();
  ReleaseFakeJob(0, -2);
  const TJobStep step = m_Jobs.Submit(Child(0), 0, 3, &RunFakeJob);
  EXPECT_EQ(step.m_Kind, TJobStep::TKind::SearchAgain);
  EXPECT_EQ(step.m_nMoveIndex, 0);
  EXPECT_EQ(m_Jobs.Next().m_Kind, TJobStep::TKind::NextMove);
  EXPECT_FALSE(m_Jobs.IsActive());
}

TEST_F(NodeScheduler, WithoutRoomForAJobTheMoveIsSearchedDirectly) {
  // The budget is a global shared with other tests, so its old value is put back at the end.
  const uint32_t budget = g_nSchedulerMemoryBudgetMB;
  g_nSchedulerMemoryBudgetMB = 0;
  Begin();
  EXPECT_EQ(Move(0, 2), TJobStep::TKind::SearchDirectly);
  EXPECT_FALSE(g_FakeJobs[0].m_bStarted);
  g_nSchedulerMemoryBudgetMB = budget;
}

TEST_F(NodeScheduler, WithJobsRunningTheMoveIsSubmittedAgainOnceTheyAreCollected) {
  const uint32_t budget = g_nSchedulerMemoryBudgetMB;
  g_nSchedulerMemoryBudgetMB = 2;  // room for one job
  Begin();
  RunOutFirstSlice(0, 2);
  When([] { return g_FakeJobs[0].m_nResumptions.load() == 1; }, [] { ReleaseFakeJob(0, 0); });
  // The suspended job 0 holds the only room, so it is run to its end first and move 1 is not
  // started. Its result 0 appears in no reply, which leaves move 1 alone in the list.
  EXPECT_EQ(Move(1, 2), TJobStep::TKind::RetryMove);
  EXPECT_FALSE(g_FakeJobs[1].m_bStarted);
  ReleaseFakeJob(1, -1);
  EXPECT_EQ(Move(1, 2), TJobStep::TKind::NextMove);
  EXPECT_EQ(m_Replies, (std::vector<TReply>{{1, -1}}));
  g_nSchedulerMemoryBudgetMB = budget;
}

TEST_F(NodeScheduler, KingWalkMetDuringJobZeroEndsTheSchedulerAfterIt) {
  Begin();
  const TScheduler* scheduler = Data().m_mapSchedulerJobs.at(15);
  // The pattern is marked before the clock jumps, so it is already known when the slice runs out.
  // The second helper waits for the slot's cost to reach 30, a sign that the 3000 ms were charged,
  // and only then lets job 0 finish.
  When([] { return g_FakeJobs[0].m_bStarted.load(); },
       [this] {
         m_Problem.Problem().MarkKingWalkPattern();
         m_Clock.JumpSoon(3000);
       });
  When([scheduler] { return scheduler->GetSlotCost(0) == 30; }, [] { ReleaseFakeJob(0, -1); });
  EXPECT_EQ(Move(0, 3), TJobStep::TKind::NextMove);
  EXPECT_EQ(m_Replies, (std::vector<TReply>{{0, -1}}));
  EXPECT_FALSE(m_Jobs.IsActive());  // the other moves are searched directly
}

TEST_F(NodeScheduler, AStopWhileCollectingEndsTheNodeWithZero) {
  Begin();
  RunOutFirstSlice(0, 2);
  // Job 0 is still suspended and never released, so only the stop can bring Drain back.
  m_Problem.Problem().StopAllSolving();
  EXPECT_EQ(Follow(m_Jobs.Drain()), TJobStep::TKind::ReturnZero);
}

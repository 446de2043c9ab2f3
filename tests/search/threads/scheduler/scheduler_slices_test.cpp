/*
 * Checks the scheduler's arithmetic on plain values, without starting a job or a thread. A node's
 * level and the facts of a slot give a slice code, which converts to milliseconds and to a cost of
 * one unit per 100 ms; such costs then decide which live slot runs next and whether a new move may
 * go out. The remaining tests work out running time from the remembered suspend and resume ticks,
 * and the cap on jobs from a memory budget.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/threads/scheduler/scheduler.h"
#include "search/threads/worker_ids.h"

namespace {

// A slot two places after a live one, with two jobs running.
TSliceFacts LaterSlot(int8_t level, uint8_t schedulerLevels, uint8_t leadCount) {
  // Filled by position, so the values must follow the field order of TSliceFacts. Slot 2 lies
  // within a leadCount of 5 and outside one of 0.
  return {level, schedulerLevels, 0, 2, 2, true, 0, leadCount};
}

uint32_t FirstSliceMs(int8_t level, uint8_t schedulerLevels) {
  TSliceFacts facts = LaterSlot(level, schedulerLevels, 0);
  facts.m_nSlot = 0;
  return SliceCodeMs(ComputeSliceCode(facts));
}

uint32_t LaterSliceMs(int8_t level, uint8_t schedulerLevels, uint8_t leadCount) {
  return SliceCodeMs(ComputeSliceCode(LaterSlot(level, schedulerLevels, leadCount)));
}

}  // namespace

TEST(SchedulerSlices, FirstLaterAndLeadSlicesByDistanceFromTheDeepestLevel) {
  struct {
    int8_t level;
    uint32_t first, later, inLead;
  } rows[] = {
      {4, 3000, 100, 1000},   // the deepest of four levels
      {3, 5000, 300, 2000},   // one up
      {1, 17000, 2000, 4000}, // three up
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(int(row.level));
    EXPECT_EQ(FirstSliceMs(row.level, 4), row.first);
    EXPECT_EQ(LaterSliceMs(row.level, 4, 0), row.later);
    EXPECT_EQ(LaterSliceMs(row.level, 4, 5), row.inLead);
  }
  EXPECT_EQ(FirstSliceMs(1, 9), 83000u);  // nine levels: the top row of the table
}

TEST(SchedulerSlices, TheLongSliceGoesToALoneJobOrOneWithoutEarlierLiveSlot) {
  // The start is code -1, the 100 ms slice of the deepest level. The facts are built anew between
  // the cases so that each differs from this start in one field.
  TSliceFacts facts = LaterSlot(4, 4, 0);
  EXPECT_EQ(ComputeSliceCode(facts), -1);
  facts.m_nRunningJobs = 1;
  EXPECT_EQ(ComputeSliceCode(facts), 3);
  facts = LaterSlot(4, 4, 0);
  facts.m_bLiveSlotBelow = false;
  EXPECT_EQ(ComputeSliceCode(facts), 3);
  facts = LaterSlot(4, 4, 0);
  facts.m_nLeadingDiscoveredChecks = 3;  // a slot among the leading discovered checks counts as lead
  EXPECT_EQ(ComputeSliceCode(facts), 1);
}

TEST(SchedulerSlices, DeepFormBelowTheLevels) {
  // Level 5 of 4 is one below the deepest level, where m_nDeepLeadCount sets the lead: with 3,
  // slot 2 is inside and slot 3 is the first outside.
  TSliceFacts facts = LaterSlot(5, 4, 0);
  facts.m_nDeepLeadCount = 3;
  EXPECT_EQ(SliceCodeMs(ComputeSliceCode(facts)), 2000u);  // within the deep lead
  facts.m_nSlot = 3;
  EXPECT_EQ(SliceCodeMs(ComputeSliceCode(facts)), 100u);
  facts.m_nSlot = 0;
  EXPECT_EQ(SliceCodeMs(ComputeSliceCode(facts)), 6000u);
  EXPECT_EQ(FirstJobSliceSeconds(5, 4), 6u);
}

TEST(SchedulerSlices, CodesAndCostsOfUsedSlices) {
  EXPECT_EQ(SliceCodeCost(-1), 1u);
  EXPECT_EQ(SliceCodeCost(0), 3u);
  EXPECT_EQ(SliceCodeCost(17), 170u);
  EXPECT_EQ(SliceCodeMs(0), 300u);
}

TEST(SchedulerSlices, LevelOfANodeCountsFullMovesBelowThePlainLevels) {
  // The level is the full moves from the root, less the plain levels, plus one. From 21 plies down
  // to 17 is two full moves, so one plain level gives 2 - 1 + 1 = 2 and two give 1.
  EXPECT_EQ(SchedulerLevelOf(21, 1, 19), 1);
  EXPECT_EQ(SchedulerLevelOf(21, 1, 17), 2);
  EXPECT_EQ(SchedulerLevelOf(21, 2, 17), 1);
  EXPECT_EQ(SchedulerLevelOf(21, 0, 21), 1);
}

TEST(SchedulerChoice, LaterSlotMustBeCheaperByItsDistanceFactor) {
  const TLiveSlot moves[] = {{0, 100}, {5, 10}};
  EXPECT_EQ(PickCheapestLiveSlot(moves, 0, 0), 5);  // 100 > 10 x 9
  const TLiveSlot stays[] = {{0, 100}, {5, 12}};
  EXPECT_EQ(PickCheapestLiveSlot(stays, 0, 0), 0);  // 100 <= 12 x 9
  EXPECT_EQ(PickCheapestLiveSlot(moves, 0, 6), 5);  // within the lead: factor 7, 100 > 70
  const TLiveSlot lead[] = {{0, 100}, {5, 15}};
  EXPECT_EQ(PickCheapestLiveSlot(lead, 0, 6), 0);   // 100 <= 15 x 7
  // Each comparison is with the slot reached last, not with the first: slot 3 would be far cheaper
  // than slot 1, but it has to beat slot 2.
  const TLiveSlot walk[] = {{1, 50}, {2, 5}, {3, 2}, {9, 1}};
  EXPECT_EQ(PickCheapestLiveSlot(walk, 0, 0), 2);  // 50 > 5 x 5 moves on; 5 <= 2 x 5 ends the walk
}

TEST(SchedulerChoice, NewMoveOnceTheLeadingJobsUsedTheirFirstSlice) {
  // A first slice of 3 seconds costs 30 units, so slot 1 at 29 is one short. Slot 0 alone has
  // reached 30, and an empty list passes too.
  const TLiveSlot live[] = {{0, 30}, {1, 29}, {2, 0}};
  EXPECT_FALSE(HaveLeadingSlotsUsedFirstSlice(live, 2, 3));
  EXPECT_TRUE(HaveLeadingSlotsUsedFirstSlice(std::span(live, 1), 1, 3));
  EXPECT_TRUE(HaveLeadingSlotsUsedFirstSlice({}, 0, 3));
}

TEST(SchedulerTime, RunningTimeCountsOnlyTheSchedulersRunningIntervals) {
  const uint64_t t0 = 2000, now = 2600;
  TSchedulerTickRings fresh = TSchedulerTickRings::Fresh(1000);
  EXPECT_EQ(RunningTimeSince(fresh, t0, now, false), 600u);
  EXPECT_EQ(RunningTimeSince(fresh, t0, now, true), 0u);  // equal ticks with the job suspended

  TSchedulerTickRings rings = fresh;
  rings.PushResume(1000);
  rings.PushSuspend(2300);  // suspended during the wait
  EXPECT_EQ(RunningTimeSince(rings, t0, now, false), 300u);
  rings.PushResume(2400);  // and running again
  // 300 ms up to the suspension at 2300 and 200 from 2400 to 2600.
  EXPECT_EQ(RunningTimeSince(rings, t0, now, false), 500u);

  TSchedulerTickRings early = fresh;
  early.PushResume(1000);
  early.PushSuspend(1500);  // suspended before the wait began
  EXPECT_EQ(RunningTimeSince(early, t0, now, false), 0u);

  TSchedulerTickRings suspended = fresh;
  suspended.PushResume(1000);
  suspended.PushSuspend(2100);
  suspended.PushResume(2200);
  suspended.PushSuspend(2400);
  EXPECT_EQ(RunningTimeSince(suspended, t0, now, false), 300u);  // 100 before 2100, 200 from 2200

  // A suspension and a resumption in the same millisecond: the tie flag
  // says which came last.
  TSchedulerTickRings resumedLast = fresh;
  resumedLast.PushResume(1000);
  resumedLast.PushSuspend(2300);
  resumedLast.PushResume(2300);
  // 2000 to 2300 and 2300 to 2600 both count; with the suspension taken as the later event the
  // answer would be 300.
  EXPECT_EQ(RunningTimeSince(resumedLast, t0, now, false), 600u);
  TSchedulerTickRings suspendedLast = fresh;
  suspendedLast.PushResume(1000);
  suspendedLast.PushSuspend(1100);
  suspendedLast.PushResume(2300);
  suspendedLast.PushSuspend(2300);
  // Suspended from 1100 on, but for an interval of no length at 2300; with the resumption taken as
  // the later event the answer would be 300.
  EXPECT_EQ(RunningTimeSince(suspendedLast, t0, now, true), 0u);
}

TEST(SchedulerTime, BeforeTheOldestRememberedIntervalTheSchedulerRan) {
  TSchedulerTickRings rings = TSchedulerTickRings::Fresh(0);
  // Fills the whole ring with suspensions of 50 ms: 950 to 1000, 1050 to 1100 and so on. The sums
  // below need a ring of eight, whose last resumption is at 1700.
  for (int i = 0; i < SCHEDULER_TICK_RING; ++i) {
    rings.PushSuspend(950 + 100 * i);
    rings.PushResume(1000 + 100 * i);
  }
  // Running since 1700; seven earlier intervals of 50 ms each.
  EXPECT_EQ(RunningTimeSince(rings, 900, 1800, false), 100u + 7 * 50 + 50);
  // 960 falls in the oldest suspension, 950 to 1000, so the 50 ms from 900 to 950 drop out of the
  // sum.
  EXPECT_EQ(RunningTimeSince(rings, 960, 1800, false), 100u + 7 * 50);
}

TEST(SchedulerCap, JobsFitTheBudgetWithTheirStacks) {
  const uint64_t budget = uint64_t(8192) * 20 / 100 << 20;  // 8 GiB of memory
  const uint32_t cap = SchedulerJobCap(budget, 15);
  EXPECT_EQ(cap, budget / SchedulerJobBytes(15));
  // The budget is 1638 MiB after whole-number division, so a cap below 1638 means that a job takes
  // more than 1 MiB.
  EXPECT_LT(cap, 1638u);
  EXPECT_GE(SchedulerJobBytes(15), SearchThreadStackBytes(15) + PLY_STACK_SIZE * sizeof(TChessboard));
  EXPECT_LT(SchedulerJobCap(budget, 600), cap);  // deeper problems take larger stacks
}

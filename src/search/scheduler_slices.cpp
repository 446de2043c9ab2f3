/*
 * Derives a job's time slice from the node's ply and the slot's place. The ply gives a level, the
 * level's distance from the deepest one picks a table row, and the slot's facts choose between the
 * first-job and the follow-on value. The code is later read twice, as time to wait and as cost to
 * charge, so the two conversions must agree.
 */
#include "search/scheduler_slices.h"

#include <algorithm>

namespace {

constexpr TSliceRow SLICE_ROWS[MAX_SCHEDULER_LEVELS] = {
    {3, -1, 10}, {5, 0, 7}, {11, 1, 3}, {17, 2, 2}, {21, 3, 2}, {25, 5, 2}, {35, 8, 2}, {55, 13, 2}, {83, 21, 2},
};

// Below the scheduler levels: the slots of the deep lead, or a node with
// fewer than two jobs, keep 2 s after the first slice; the others 100 ms.
TSliceRow DeepRow(const TSliceFacts& facts) {
  const bool bLong = facts.m_nSlot < facts.m_nDeepLeadCount || facts.m_nRunningJobs < 2;
  return {DEEP_FIRST_JOB_SECONDS, int8_t(bLong ? 2 : -1), 1};
}

bool IsBelowLevels(int8_t level, uint8_t schedulerLevels) { return level > int(schedulerLevels); }

}  // namespace

TSliceRow SliceRowForDistance(int distance) {
  return SLICE_ROWS[std::clamp(distance, 0, int(MAX_SCHEDULER_LEVELS) - 1)];
}

int8_t SchedulerLevelOf(uint16_t rootPlies, uint8_t multithreadingLevels, uint16_t nodeMoves) {
  // With 20 root plies, 2 multithreading levels and 14 node moves, 20 - 4 - 14 + 2 = 4 gives level
  // 2.
  const int twice = int(rootPlies) - 2 * int(multithreadingLevels) - int(nodeMoves) + 2;
  return int8_t(twice >> 1);
}

int ComputeSliceCode(const TSliceFacts& facts) {
  const TSliceRow row = IsBelowLevels(facts.m_nLevel, facts.m_nSchedulerLevels)
                            ? DeepRow(facts)
                            : SliceRowForDistance(facts.m_nSchedulerLevels - facts.m_nLevel);
  if (facts.m_nRunningJobs == 1 || facts.m_nSlot == 0 || !facts.m_bLiveSlotBelow) return row.m_nFirstJobSeconds;
  const int followOn = row.m_nFollowOnCode;
  if (facts.m_nSlot >= facts.m_nLeadingDiscoveredChecks && facts.m_nSlot >= facts.m_nLeadCount) return followOn;
  // At distance 2 a lead slot gets 3 * 1 = 3 s. Codes 0 and -1 are no seconds to multiply, so they
  // become 2 s and 1 s below.
  if (followOn > 0) return row.m_nLeadFactor * followOn;
  return followOn == 0 ? 2 : 1;
}

uint32_t FirstJobSliceSeconds(int8_t level, uint8_t schedulerLevels) {
  if (IsBelowLevels(level, schedulerLevels)) return DEEP_FIRST_JOB_SECONDS;
  return SliceRowForDistance(schedulerLevels - level).m_nFirstJobSeconds;
}

uint32_t SliceCodeMs(int code) {
  if (code > 0) return uint32_t(code) * 1000;
  return code == 0 ? 300 : 100;
}

uint32_t SliceCodeCost(int code) {
  if (code > 0) return uint32_t(code) * 10;
  return code == 0 ? 3 : 1;
}

#pragma once
// Time slices of the scheduler's jobs.
//
// A white node in the scheduler band hands each of its moves to a job and
// waits for one job at a time. How long it waits depends on how far the
// node's scheduler level lies above the deepest one: deep nodes switch
// quickly between their jobs, high ones let a job run for a long time. The
// first job of a node, and a job with no earlier live job, get the long
// first-job slice; later jobs get the short follow-on slice, longer within
// the node's lead (the moves the node analysis put first).
//
// A slice code v stands for v seconds when v > 0, 300 ms when v = 0 and
// 100 ms when v < 0; a slot whose slice ran out is charged the slice's
// length in units of 100 ms.

#include <cstdint>

// The tables cover scheduler levels 1 to 9; a run never uses more.
constexpr uint8_t MAX_SCHEDULER_LEVELS = 9;
// Below the scheduler levels (the deep form of a scheduler) every first job
// runs this long.
constexpr uint8_t DEEP_FIRST_JOB_SECONDS = 6;

struct TSliceRow {
  uint8_t m_nFirstJobSeconds;
  int8_t m_nFollowOnCode;
  uint8_t m_nLeadFactor;
};

// The row of a scheduler level by its distance from the deepest scheduler
// level (0 for the deepest, at most MAX_SCHEDULER_LEVELS - 1).
TSliceRow SliceRowForDistance(int distance);

// The scheduler level of a node: 1 for the first white level below the
// multithreading levels, the problem's scheduler levels for the deepest one,
// more below them.
int8_t SchedulerLevelOf(uint16_t rootPlies, uint8_t multithreadingLevels, uint16_t nodeMoves);

// What the slice of one slot depends on.
struct TSliceFacts {
  int8_t m_nLevel;             // SchedulerLevelOf the node
  uint8_t m_nSchedulerLevels;  // the problem's, at most MAX_SCHEDULER_LEVELS
  uint8_t m_nDeepLeadCount;    // lead count of the deep form, 0 otherwise
  uint8_t m_nSlot;
  uint8_t m_nRunningJobs;  // submitted and not yet ended
  bool m_bLiveSlotBelow;   // a started, unfinished slot lies below m_nSlot
  uint8_t m_nLeadingDiscoveredChecks;
  uint8_t m_nLeadCount;
};

// The slice code of the slot.
int ComputeSliceCode(const TSliceFacts& facts);
// The first-job slice of the node's level, in seconds.
uint32_t FirstJobSliceSeconds(int8_t level, uint8_t schedulerLevels);

uint32_t SliceCodeMs(int code);
// What a used-up slice adds to its slot's cost, in units of 100 ms.
uint32_t SliceCodeCost(int code);

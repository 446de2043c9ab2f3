#pragma once
// Which job a scheduler's node waits for next.
//
// Once its slice has run out a job stays suspended until the node comes back
// to it. The node hands out a new move while the jobs it has are all
// expensive; otherwise it resumes the cheapest one, with a bias toward the
// earlier slots: a later slot must be cheaper by a factor that grows with its
// distance (the bias is weaker within the node's lead).

#include <cstdint>
#include <span>

struct TLiveSlot {
  uint8_t m_nSlot;
  uint32_t m_nCost;  // charged time, in units of 100 ms
};

// The slot to resume among the live slots (in slot order, not empty).
uint8_t PickCheapestLiveSlot(std::span<const TLiveSlot> live, uint8_t leadingDiscoveredChecks, uint8_t leadCount);

// Whether the first runningJobs live slots have each been charged at least
// the first-job slice: the node then hands out its next move instead.
bool HaveLeadingSlotsUsedFirstSlice(std::span<const TLiveSlot> live, uint8_t runningJobs,
                                    uint32_t firstJobSliceSeconds);

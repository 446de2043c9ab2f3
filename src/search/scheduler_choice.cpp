/*
 * Weighs the charged cost of live slots against their position, to pick the job to resume or to
 * tell that a new move may go out.
 */
#include "search/scheduler_choice.h"

#include <algorithm>

uint8_t PickCheapestLiveSlot(std::span<const TLiveSlot> live, uint8_t leadingDiscoveredChecks, uint8_t leadCount) {
  const TLiveSlot* best = &live.front();
  for (const TLiveSlot& slot : live.subspan(1)) {
    const bool bInLead = slot.m_nSlot < leadingDiscoveredChecks || slot.m_nSlot < leadCount;
    const uint64_t weight = uint64_t(slot.m_nSlot - best->m_nSlot) + (bInLead ? 2 : 4);
    // The first slot not cheap enough ends the scan. With slot 0 at cost 30, slot 1 outside the
    // lead weighs 1 + 4 = 5: cost 6 stops here, cost 5 takes over.
    if (best->m_nCost <= uint64_t(slot.m_nCost) * weight) break;
    best = &slot;
  }
  return best->m_nSlot;
}

bool HaveLeadingSlotsUsedFirstSlice(std::span<const TLiveSlot> live, uint8_t runningJobs,
                                    uint32_t firstJobSliceSeconds) {
  const auto leading = live.first(std::min<size_t>(runningJobs, live.size()));
  if (leading.empty()) return true;
  const auto cheapest = std::min_element(leading.begin(), leading.end(),
                                         [](const TLiveSlot& a, const TLiveSlot& b) { return a.m_nCost < b.m_nCost; });
  return cheapest->m_nCost >= 10 * firstJobSliceSeconds;
}

/*
 * Finds, under the jobs' lock, the scheduler with the nearest higher ply count.
 */
#include <mutex>

#include "search/search_data.h"

TScheduler* TSearchData::FindSchedulerJobAbove(uint16_t plies) const {
  std::lock_guard lock(m_csSchedulerJobs);
  // A job at exactly this ply count is passed over.
  const auto above = m_mapSchedulerJobs.upper_bound(plies);
  return above == m_mapSchedulerJobs.end() ? nullptr : above->second;
}

#include "search/root/sea_snake_root_list.h"

#include <algorithm>

int32_t GetAnswerCountFromMap(const TMove& move, const TAnswerCountMap& map) {
  for (const auto& [score, moves] : map)
    if (std::any_of(moves.begin(), moves.end(), [&](const TMove& m) { return m.IsSameMove(move); })) return score;
  throw ChessException("Error in GetAnswerCountFromMap!");
}

uint8_t MergeCandidateMovesWithAnswerCounts(TMove* candidates, uint8_t count, const TMove* saved, uint8_t savedCount,
                                            const TAnswerCountMap* map) {
  // Only the first count entries are candidates: a saved move equal to one
  // appended earlier is appended again, as the saved list itself holds it twice.
  const uint8_t nCandidates = count;
  for (uint8_t i = 0; i < savedCount; ++i) {
    TMove* slot = std::find_if(candidates, candidates + nCandidates,
                               [&](const TMove& m) { return m.IsSameMove(saved[i]); });
    if (slot == candidates + nCandidates) {
      if (count >= CANDIDATE_LIST_SIZE) continue;
      slot = candidates + count++;
    }
    *slot = saved[i];
    if (map) slot->m_Priority = int8_t(GetAnswerCountFromMap(saved[i], *map));
  }
  return count;
}

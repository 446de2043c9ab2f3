/*
 * Shifts the kept moves to the front in their old order; entries beyond the returned count hold
 * unspecified leftovers.
 */
#include <algorithm>

#include "search/root_preparation.h"

uint8_t RemoveMovesContainedInVector(uint8_t count, TMove* moves, const std::vector<TMove>& vector) {
  TMove* end = std::remove_if(moves, moves + count, [&](const TMove& move) {
    return std::any_of(vector.begin(), vector.end(), [&](const TMove& listed) { return listed.IsSameMove(move); });
  });
  return uint8_t(end - moves);
}

#pragma once
// The problem's pool of worker ids for the search threads that the fixed id
// ranges of the pass threads and the multithreading levels cannot number.
//
// Ids are 16-bit and -1 means "all threads" to the problem's solving state,
// so an id past 32767 is never handed out.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/sync.h"

constexpr int32_t WORKER_IDS_EXHAUSTED = std::numeric_limits<int32_t>::max();

// Whether the count ids from first are all valid live worker ids.
constexpr bool IsWorkerIdRangeUsable(int32_t first, int32_t count) {
  return first >= 0 && count >= 0 && int64_t(first) + count - 1 <= std::numeric_limits<int16_t>::max();
}

// TWorkerIdPool: worker ids handed out one at a time to the workers of
// levels that cannot use the fixed id ranges (the extra splits of a
// brute-force run). Ids start at one and a half times the logical processor
// count, and never below the end of the ranges of the pass threads and the
// multithreading levels, which a deep run can carry past that count; the
// smallest free id is taken, and a released id is free again.
class TWorkerIdPool {
 public:
  // The first id of the pool for a machine with that many logical processors.
  static int16_t FirstId(uint64_t logicalProcessors);

  // The smallest id at or above FirstId and levelIdsEnd not in use, now in
  // use; WORKER_IDS_EXHAUSTED when no 16-bit id is left.
  int32_t Allocate(uint64_t logicalProcessors, int32_t levelIdsEnd = 0);
  // Frees an id; an id not in use is ignored.
  void Release(int16_t id);
  // Frees every id (a new run); the number of ids that were in use.
  size_t Clear();
  // The largest id in use; -1 when none is.
  int32_t Highest();

 private:
  std::set<int16_t> m_setInUse;
  TSpinFlag m_Lock;
};

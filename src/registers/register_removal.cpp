// Removal of register records by their ply counts (the register clean-up).
#include <bit>
#include <limits>
#include <mutex>
#include <new>

#include "registers/register_map.h"

namespace {

constexpr uint64_t MIN_SORTED_CAPACITY = 16;
constexpr uint64_t EMPTIED_RELEASE_CAPACITY = 32;

// The storage a rebuild gives its scratch bucket for r remaining records.
uint64_t RebuildTarget(uint64_t remaining) {
  static constexpr uint64_t limits[] = {14, 31, 61, 121, 242, 501, 1001, 2001, 4001, 8001, 16001, 32001, 64001};
  uint64_t target = 16;
  for (uint64_t limit : limits) {
    if (remaining < limit) return target;
    target *= 2;
  }
  return remaining;
}

// One scratch bucket for the whole process: a rebuild swaps storage with it,
// so the storage freed by one clean-up serves the next.
std::mutex g_ScratchMutex;
TRegisterSortedBucket g_ScratchBucket{};

class TMatch {
 public:
  TMatch(uint16_t mateBound, uint16_t noMateBound) : m_nMateBound(mateBound), m_nNoMateBound(noMateBound) {}
  bool operator()(const TRegisterRecord& record) const {
    return record.MovesMate <= m_nMateBound && record.MovesNoMate <= m_nNoMateBound;
  }

 private:
  uint16_t m_nMateBound, m_nNoMateBound;
};

uint64_t RemoveFromSmallBucket(TRegisterSmallBucket& bucket, const TMatch& matches) {
  uint64_t kept = 0;
  for (uint64_t i = 0; i < bucket.m_nCount; ++i)
    if (!matches(bucket.m_aRecords[i])) bucket.m_aRecords[kept++] = bucket.m_aRecords[i];
  uint64_t removed = bucket.m_nCount - kept;
  bucket.m_nCount = kept;
  return removed;
}

// After an erase: a bucket that has fallen to a power of two well below its
// capacity moves into storage of exactly its length. Out of memory keeps it.
void ShrinkAfterErase(TRegisterSortedBucket& bucket, uint64_t remaining) {
  const uint64_t length = bucket.m_nLength;
  if (!std::has_single_bit(length) || length < MIN_SORTED_CAPACITY || bucket.m_nCapacity <= MIN_SORTED_CAPACITY ||
      bucket.m_nCapacity <= 2 * remaining + 4 || length >= bucket.m_nCapacity)
    return;
  try {
    bucket.Reallocate(length);
  } catch (const std::bad_alloc&) {
  }
}

void EraseFirstMatch(TRegisterSortedBucket& bucket, const TMatch& matches, uint64_t remaining) {
  for (uint64_t i = 0; i < bucket.m_nLength; ++i)
    if (matches(bucket.m_pStorage[i])) {
      bucket.EraseAt(i);
      ShrinkAfterErase(bucket, remaining);
      return;
    }
}

// Copies the records that stay into the scratch bucket and swaps storage
// with it. False when the scratch cannot grow.
bool RebuildThroughScratch(TRegisterSortedBucket& bucket, const TMatch& matches, uint64_t remaining) {
  std::lock_guard<std::mutex> lock(g_ScratchMutex);
  TRegisterSortedBucket& scratch = g_ScratchBucket;
  scratch.m_nLength = 0;
  if (scratch.m_nCapacity > 2 * remaining + 4 && scratch.m_nCapacity > MIN_SORTED_CAPACITY) scratch.ReleaseStorage();
  if (scratch.m_nCapacity < remaining) {
    try {
      scratch.ReleaseStorage();
      scratch.Reallocate(std::min(RebuildTarget(remaining), bucket.m_nCapacity));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  for (const TRegisterRecord* record = bucket.Begin(); record != bucket.End(); ++record)
    if (!matches(*record)) scratch.m_pStorage[scratch.m_nLength++] = *record;
  std::swap(bucket, scratch);
  scratch.m_nLength = 0;
  return true;
}

uint64_t RemoveFromSortedBucket(TRegisterSortedBucket& bucket, const TMatch& matches) {
  uint64_t matching = 0;
  for (const TRegisterRecord* record = bucket.Begin(); record != bucket.End(); ++record) matching += matches(*record);
  const uint64_t remaining = bucket.m_nLength - matching;
  if (matching == 0) return 0;
  if (remaining == 0) {
    bucket.m_nLength = 0;
    if (bucket.m_nCapacity >= EMPTIED_RELEASE_CAPACITY) {
      bucket.ReleaseStorage();
      try {
        bucket.Reallocate(MIN_SORTED_CAPACITY);
      } catch (const std::bad_alloc&) {
      }
    }
    return matching;
  }
  EraseFirstMatch(bucket, matches, remaining);
  if (matching == 2) EraseFirstMatch(bucket, matches, remaining);
  if (matching >= 3 && !RebuildThroughScratch(bucket, matches, remaining))
    while (bucket.m_nLength > remaining) EraseFirstMatch(bucket, matches, remaining);
  return matching;
}

}  // namespace

uint32_t TRegisterCombinedMap::RemoveInSlot(uint16_t mateBound, uint16_t noMateBound, uint32_t slotIndex) {
  TRegisterSlotLock lock(*this, slotIndex);
  TRegisterSlot& slot = lock.Slot();
  if (!slot.HasBucket()) return 0;
  const TMatch matches(mateBound, noMateBound);
  uint64_t removed = slot.IsSorted() ? RemoveFromSortedBucket(*slot.SortedBucket(), matches)
                                     : RemoveFromSmallBucket(*slot.SmallBucket(), matches);
  return uint32_t(removed);
}

uint32_t TRegisterCombinedMap::RemoveByBounds(uint16_t mateBound, uint16_t noMateBound) {
  constexpr uint64_t LIMIT = std::numeric_limits<uint32_t>::max();
  if (!m_pSlots) return 0;
  if (m_nResumeSlot >= m_nCapacity) m_nResumeSlot = 0;  // the table shrank since the early stop
  uint32_t slot = m_nResumeSlot;
  uint64_t total = RemoveInSlot(mateBound, noMateBound, slot);
  for (;;) {
    if (total >= LIMIT) {
      uint32_t next = slot + 1;
      m_nResumeSlot = next < m_nCapacity ? next : 0;
      return uint32_t(LIMIT);
    }
    slot = slot + 1 < m_nCapacity ? slot + 1 : 0;
    if (slot == m_nResumeSlot) {
      m_nResumeSlot = 0;
      return uint32_t(total);
    }
    total += RemoveInSlot(mateBound, noMateBound, slot);
  }
}

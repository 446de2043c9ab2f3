// The hash table of the temporary registers at work: the table's resizing,
// rehashing and clearing, the slots' packed bucket addresses and inserts,
// the removal of records by their ply counts for the register clean-up, and
// the register hash of a position.

#include "registers/temporary/register_map.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "app/host.h"
#include "board/chessboard.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "registers/temporary/temporary_register.h"

namespace {

constexpr uint64_t REPAINT_PERIOD_MS = 600;
constexpr uint64_t STORAGE_RELEASE_BUDGET_MS = 750;
constexpr uint32_t REPAINT_STRIDE = 1024;
// Sleeps a failed rehash may spend in all to put its records back; after
// that a record that finds no memory is dropped (the table is a cache).
constexpr int UNDO_RETRY_BUDGET = 1000;

// A clear reads the clock after every 64th slot, not after each.
constexpr uint32_t CLOCK_STRIDE = 64;
static_assert(REPAINT_STRIDE % CLOCK_STRIDE == 0, "every repaint slot is a clock slot");

bool IsRepaintSlot(uint32_t index) { return index % REPAINT_STRIDE == REPAINT_STRIDE - 1; }
bool IsClockSlot(uint32_t index) { return index % CLOCK_STRIDE == CLOCK_STRIDE - 1; }

// A thread of a spread walk takes at least this many buckets, or this many
// slots, and the most threads. A slot holds one bucket at most, a bucket one
// record at least: a table holds no more buckets than it has records or
// slots. A deep problem's clear gave its small buckets back in 0.05-0.2 us
// each (its threads share the pool's lock) and walked its empty slots in
// about 2 ns each; a thread's start and join cost about 0.1 ms.
constexpr uint64_t WALK_BUCKETS_PER_THREAD = uint64_t(1) << 15;
constexpr uint32_t WALK_SLOTS_PER_THREAD = 1u << 20;
constexpr unsigned MAX_WALK_THREADS = 16;
// The buckets a thread of a spread clear gives back at a time, at most.
constexpr size_t SPREAD_RETURNS_BATCH = size_t(1) << 16;

// Empties the slots [begin, end) on threads of their own; each range's
// storage release has its budget from the range's start.
void FreeSlotsSpread(TRegisterSlot* slots, uint32_t count, unsigned threads, uint64_t threshold,
                     const TClock& clock) {
  WalkSlotRanges(count, threads, [&](unsigned, uint32_t begin, uint32_t end) {
    TBucketReturns returns(std::min<size_t>(end - begin, SPREAD_RETURNS_BATCH));
    const uint64_t start = clock.NowMs();
    uint64_t now = start;
    for (uint32_t i = begin; i < end; ++i) {
      slots[i].Free(now - start < STORAGE_RELEASE_BUDGET_MS ? threshold : TRegisterSlot::KEEP_ALL_STORAGE, returns);
      if (IsClockSlot(i)) now = clock.NowMs();
    }
  });
}

// Keeps the window alive during a long walk over the slots.
class TPeriodicRepaint {
 public:
  void AfterSlot(uint32_t index) {
    if (!IsRepaintSlot(index) || !CurrentHost().HasMainWindow()) return;
    uint64_t now = GetTickCountMs();
    if (now - m_nLastRepaintMs < REPAINT_PERIOD_MS) return;
    m_nLastRepaintMs = now;
    CurrentHost().RepaintMainWindow();
  }

 private:
  uint64_t m_nLastRepaintMs = GetTickCountMs();
};

}  // namespace

void FreeSlotArray(TRegisterSlot* slots) { delete[] slots; }

unsigned CountSlotWalkThreads(uint32_t slots, uint64_t records) {
  if (CurrentHost().HasMainWindow()) return 1;
  const uint64_t processors = GetProcessorCount(/*logical=*/true, /*useCache=*/true);
  const uint64_t buckets = std::min(records, uint64_t(slots));
  const uint64_t shares = std::max(buckets / WALK_BUCKETS_PER_THREAD, uint64_t(slots / WALK_SLOTS_PER_THREAD));
  return unsigned(std::clamp<uint64_t>(shares, 1, std::min<uint64_t>(processors, MAX_WALK_THREADS)));
}

void WalkSlotRanges(uint32_t count, unsigned threads,
                    const std::function<void(unsigned range, uint32_t begin, uint32_t end)>& walk) {
  const uint32_t share = (count + threads - 1) / threads;
  std::vector<std::thread> started;
  unsigned range = 1;
  for (; range < threads && range * share < count; ++range) {
    const uint32_t begin = range * share, end = std::min(count, begin + share);
    try {
      started.emplace_back([&walk, range, begin, end] { walk(range, begin, end); });
    } catch (const std::system_error&) {
      break;
    }
  }
  walk(0, 0, std::min(count, share));
  for (; range < threads && range * share < count; ++range)
    walk(range, range * share, std::min(count, (range + 1) * share));
  for (std::thread& thread : started) thread.join();
}

TRegisterCombinedMap::~TRegisterCombinedMap() { FreeSlotArray(m_pSlots); }

void TRegisterCombinedMap::FreeAllSlots(uint64_t threshold) {
  // Counted nowhere here: walked as if each slot held a record.
  if (const unsigned threads = CountSlotWalkThreads(m_nCapacity, m_nCapacity); threads > 1)
    return FreeSlotsSpread(m_pSlots, m_nCapacity, threads, threshold, SystemClock());
  TPeriodicRepaint repaint;
  TBucketReturns returns;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    m_pSlots[i].Free(threshold, returns);
    repaint.AfterSlot(i);
  }
}

void TRegisterCombinedMap::Resize(uint32_t capacity, bool bKeep) {
  if (!std::has_single_bit(capacity)) throw std::invalid_argument("register capacity must be a power of two");
  if (m_pSlots && capacity == m_nCapacity) {
    if (!bKeep) FreeAllSlots(TRegisterSlot::KEEP_ALL_STORAGE);
    return;
  }
  if (m_pSlots) {
    if (bKeep && Rehash(capacity)) return;
    FreeAllSlots(TRegisterSlot::KEEP_ALL_STORAGE);
    FreeSlotArray(m_pSlots);
    m_pSlots = nullptr;
  }
  m_pSlots = new TRegisterSlot[capacity];
  m_nCapacity = capacity;
}

bool TRegisterCombinedMap::Rehash(uint32_t capacity) {
  TRegisterSlot* fresh = new (std::nothrow) TRegisterSlot[capacity];
  if (!fresh) return false;
  TBucketReturns returns;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    try {
      m_pSlots[i].ForEachRecord([&](const TRegisterRecord& record) {
        fresh[RegisterHashOf(record.m_Board) & (capacity - 1)].InsertRecord(record.m_Board, record.GetValue());
      });
    } catch (const std::bad_alloc&) {
      // The records going back need the buckets given back so far.
      returns.Flush();
      UndoRehash(fresh, capacity);
      return false;
    }
    m_pSlots[i].Free(TRegisterSlot::SLOT_DESTRUCTOR_THRESHOLD, returns);
  }
  FreeSlotArray(m_pSlots);
  m_pSlots = fresh;
  m_nCapacity = capacity;
  return true;
}

void TRegisterCombinedMap::UndoRehash(TRegisterSlot* newSlots, uint32_t newCapacity) {
  int retries = UNDO_RETRY_BUDGET;
  TBucketReturns returns;
  for (uint32_t i = 0; i < newCapacity; ++i) {
    newSlots[i].ForEachRecord([&](const TRegisterRecord& record) {
      TRegisterSlot& home = m_pSlots[SlotIndexOf(RegisterHashOf(record.m_Board))];
      for (;;) {
        try {
          home.InsertRecord(record.m_Board, record.GetValue());
          return;
        } catch (const std::bad_alloc&) {
          if (retries-- <= 0) return;
          SleepMs(1);
        }
      }
    });
    newSlots[i].Free(TRegisterSlot::SLOT_DESTRUCTOR_THRESHOLD, returns);
  }
  FreeSlotArray(newSlots);
}

void TRegisterCombinedMap::Free() {
  if (!m_pSlots) return;
  FreeAllSlots(TRegisterSlot::KEEP_ALL_STORAGE);
  ReleaseSlotArray();
}

void TRegisterCombinedMap::Clear(bool bKeepArray, TBatchedCount* pCounter1, TBatchedCount* pCounter2, bool bNoRepaint,
                                 uint64_t threshold, const TClock& clock) {
  if (!m_pSlots) return;
  // The freed records are counted only for a window that shows them: the
  // count reads every bucket once more, which a console's clear of millions
  // of buckets cannot afford.
  const bool bRepaints = !bNoRepaint && CurrentHost().HasMainWindow();
  const bool bCountsForWindow = bRepaints && (pCounter1 || pCounter2);
  const uint64_t records = pCounter1 ? pCounter1->UpperBound() : m_nCapacity;
  if (const unsigned threads = bRepaints ? 1 : CountSlotWalkThreads(m_nCapacity, records); threads > 1) {
    FreeSlotsSpread(m_pSlots, m_nCapacity, threads, threshold, clock);
    if (!bKeepArray) ReleaseSlotArray();
    return;
  }
  uint64_t start = clock.NowMs();
  uint64_t now = start;
  uint32_t freedSinceRepaint = 0;
  TBucketReturns returns;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    if (bCountsForWindow) freedSinceRepaint += uint32_t(m_pSlots[i].CountRecords());
    m_pSlots[i].Free(now - start < STORAGE_RELEASE_BUDGET_MS ? threshold : TRegisterSlot::KEEP_ALL_STORAGE, returns);
    if (!IsClockSlot(i)) continue;
    now = clock.NowMs();
    if (bNoRepaint || !IsRepaintSlot(i) || !CurrentHost().HasMainWindow() || now - start < REPAINT_PERIOD_MS) continue;
    start = now;
    if (pCounter1) pCounter1->Subtract(freedSinceRepaint);
    if (pCounter2) pCounter2->Subtract(freedSinceRepaint);
    if (pCounter1 || pCounter2) freedSinceRepaint = 0;
    CurrentHost().RepaintMainWindow();
  }
  if (!bKeepArray) ReleaseSlotArray();
}

void TRegisterCombinedMap::ReleaseSlotArray() {
  FreeSlotArray(m_pSlots);
  m_pSlots = nullptr;
}

uint64_t TRegisterCombinedMap::CountRecords() const {
  uint64_t count = 0;
  for (uint32_t i = 0; m_pSlots && i < m_nCapacity; ++i) count += m_pSlots[i].CountRecords();
  return count;
}

void TRegisterCombinedMap::AddStatistics(TRegisterStatistics& statistics, bool bSubRegister) {
  for (uint32_t i = 0; m_pSlots && i < m_nCapacity; ++i) {
    TRegisterSlotLock lock(*this, i);
    try {
      lock.Slot().AddStatistics(statistics, bSubRegister);
    } catch (const std::bad_alloc&) {
      // The slot's counts are left out of the report.
    }
  }
}

// Slots: the bucket address packed into six bytes, lookups and inserts, and
// the turn of a full small bucket into a sorted one.
namespace {

constexpr uintptr_t PACKABLE_ADDRESS_LIMIT = uintptr_t(1) << 47;
constexpr uint64_t CONVERTED_CAPACITY = 16;
// A pooled bucket keeps at most the slack of a bucket that grew to its
// records: the storage of a cleared register's large bucket, reused for the
// nine records of a converted slot, would be memory the new register's count
// does not show.
constexpr uint64_t CONVERTED_CAPACITY_KEPT = 2 * CONVERTED_CAPACITY;

// Start-up check that the heap hands out addresses the slots can pack.
const bool g_bAddressSpaceVerified = [] {
  auto probe = std::make_unique<TRegisterSmallBucket>();
  if (reinterpret_cast<uintptr_t>(probe.get()) >= PACKABLE_ADDRESS_LIMIT) {
    std::fputs("Corvanel: heap addresses above 2^47 cannot be packed into register slots.\n", stderr);
    std::abort();
  }
  return true;
}();

}  // namespace

void* TRegisterSlot::GetBucket() const {
  uint64_t address = 0;
  for (int i = 5; i >= 0; --i) address = (address << 8) | m_aAddress[i];
  // Sign-extend bit 47, as the hardware does for canonical addresses.
  return reinterpret_cast<void*>(uintptr_t(int64_t(address << 16) >> 16));
}

void TRegisterSlot::SetBucket(void* bucket, bool bSorted) {
  auto address = reinterpret_cast<uintptr_t>(bucket);
  if (address >= PACKABLE_ADDRESS_LIMIT) throw std::bad_alloc();
  for (int i = 0; i < 6; ++i) m_aAddress[i] = uint8_t(address >> (8 * i));
  m_nKind = bSorted ? 1 : 0;
}

uint64_t TRegisterSlot::CountRecords() const {
  if (!HasBucket()) return 0;
  return IsSorted() ? SortedBucket()->m_nLength : SmallBucket()->GetCount();
}

TRegisterRecord* TRegisterSlot::Find(const TFigureCode* board) const {
  if (!HasBucket()) return nullptr;
  if (!IsSorted()) return SmallBucket()->Find(board);
  TRegisterRecord* found = SortedBucket()->Find(board);
  return found == SortedBucket()->End() ? nullptr : found;
}

void TRegisterSlot::InsertRecord(const TFigureCode* board, uint32_t value) {
  if (!HasBucket()) {
    TRegisterSmallBucket* bucket = TakeSmallBucket();
    try {
      SetBucket(bucket, false);
    } catch (const std::bad_alloc&) {
      ReturnSmallBucket(bucket);
      throw;
    }
  }
  if (!IsSorted()) {
    TRegisterSmallBucket* bucket = SmallBucket();
    if (TRegisterRecord* record = bucket->Find(board)) {
      record->SetValue(value);
      return;
    }
    if (bucket->m_nCount < TRegisterSmallBucket::CAPACITY) {
      TRegisterRecord* record = bucket->RecordAt(bucket->m_nCount++);
      std::memcpy(record->m_Board, board, 64);
      record->SetValue(value);
      return;
    }
    ConvertToSorted();
  }
  SortedBucket()->FindOrInsert(board)->SetValue(value);
}

void TRegisterSlot::ConvertToSorted() {
  TRegisterSmallBucket* small = SmallBucket();
  // Out of memory: the slot keeps its small bucket and the whole conversion
  // is tried once more before the failure goes to the caller.
  for (int attempt = 0;; ++attempt) {
    TRegisterSortedBucket* sorted = nullptr;
    try {
      sorted = TakeSortedBucket();
      if (sorted->m_nCapacity < CONVERTED_CAPACITY || sorted->m_nCapacity > CONVERTED_CAPACITY_KEPT) {
        sorted->ReleaseStorage();
        sorted->Reallocate(CONVERTED_CAPACITY);
      }
      for (uint64_t i = 0; i < small->GetCount(); ++i) sorted->Insert(*small->RecordAt(i));
      SetBucket(sorted, true);
    } catch (const std::bad_alloc&) {
      if (sorted) DeleteSortedBucket(sorted);
      if (attempt == 1) throw;
      continue;
    }
    ReturnSmallBucket(small);
    return;
  }
}

void TRegisterSlot::Free(uint64_t threshold) {
  if (!HasBucket()) return;
  TBucketReturns returns(0);  // the one bucket goes back at once
  Free(threshold, returns);
}

void TRegisterSlot::Free(uint64_t threshold, TBucketReturns& returns) {
  if (!HasBucket()) return;
  if (IsSorted()) {
    TRegisterSortedBucket* bucket = SortedBucket();
    if (bucket->m_nCapacity >= threshold && bucket->m_nCapacity != 0) bucket->ReleaseStorage();
    returns.Add(bucket);
  } else {
    returns.Add(SmallBucket());
  }
  std::memset(m_aAddress, 0, sizeof m_aAddress);
  m_nKind = 0;
}

void TRegisterSlot::AddStatistics(TRegisterStatistics& statistics, bool bSubRegister) const {
  if (!HasBucket()) return;
  statistics.m_nCapacity += IsSorted() ? SortedBucket()->m_nCapacity : TRegisterSmallBucket::CAPACITY;
  auto& mateMap = bSubRegister ? statistics.m_mapNotDoubtful : statistics.m_mapMate;
  auto& noMateMap = bSubRegister ? statistics.m_mapDoubtful : statistics.m_mapNoMate;
  ForEachRecord([&](const TRegisterRecord& record) {
    ++mateMap[record.MovesMate];
    ++noMateMap[record.MovesNoMate];
  });
}

// Removal of register records by their ply counts (the register clean-up).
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

uint32_t TRegisterCombinedMap::RemoveByBounds(uint16_t mateBound, uint16_t noMateBound,
                                              const std::function<bool()>& stopped) {
  constexpr uint64_t LIMIT = std::numeric_limits<uint32_t>::max();
  if (!m_pSlots) return 0;
  if (m_nResumeSlot >= m_nCapacity) m_nResumeSlot = 0;  // the table shrank since the early stop
  uint32_t slot = m_nResumeSlot;
  uint64_t total = RemoveInSlot(mateBound, noMateBound, slot);
  for (uint32_t walked = 1;; ++walked) {
    if (total >= LIMIT || (stopped && walked % STOP_CHECK_SLOTS == 0 && stopped())) {
      uint32_t next = slot + 1;
      m_nResumeSlot = next < m_nCapacity ? next : 0;
      return uint32_t(std::min(total, LIMIT));
    }
    slot = slot + 1 < m_nCapacity ? slot + 1 : 0;
    if (slot == m_nResumeSlot) {
      m_nResumeSlot = 0;
      return uint32_t(total);
    }
    total += RemoveInSlot(mateBound, noMateBound, slot);
  }
}

// The register hash of a position, as the tables place it.
uint32_t TChessboard::ComputeRegisterHash() const { return RegisterHashOf(m_Board); }

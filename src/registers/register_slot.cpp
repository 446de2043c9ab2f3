/*
 * Stores the records of one hash slot in a bucket whose address is packed into six bytes beside a
 * kind byte. A slot starts without a bucket, takes a small one at the first insert and changes to
 * a sorted one when a new board finds the small one full. Free hands the bucket back for reuse and
 * leaves the slot without one. No method here takes the slot's lock; that is left to the caller.
 */
#include "registers/register_slot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "registers/register_statistics.h"

namespace {

constexpr uintptr_t PACKABLE_ADDRESS_LIMIT = uintptr_t(1) << 47;
constexpr uint64_t CONVERTED_CAPACITY = 16;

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
  // The lowest byte is stored first, so reading runs from index 5 down: bytes 78 56 34 12 00 7F
  // give 0x7F0012345678.
  for (int i = 5; i >= 0; --i) address = (address << 8) | m_aAddress[i];
  // Sign-extend bit 47, as the hardware does for canonical addresses.
  return reinterpret_cast<void*>(uintptr_t(int64_t(address << 16) >> 16));
}

void TRegisterSlot::SetBucket(void* bucket, bool bSorted) {
  auto address = reinterpret_cast<uintptr_t>(bucket);
  // Thrown before a byte is written, so the slot keeps its previous bucket, and callers handle it
  // like running out of memory.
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
      // The slot does not point to this bucket yet, so it would be lost if it were not handed back
      // here.
      ReturnSmallBucket(bucket);
      throw;
    }
  }
  if (!IsSorted()) {
    TRegisterSmallBucket* bucket = SmallBucket();
    // An existing board has its value replaced, not merged. Looking it up before the capacity test
    // means that updating a record in a full bucket causes no conversion.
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
      if (sorted->m_nCapacity < CONVERTED_CAPACITY) {
        sorted->ReleaseStorage();
        sorted->Reallocate(CONVERTED_CAPACITY);
      }
      for (uint64_t i = 0; i < small->GetCount(); ++i) sorted->Insert(*small->RecordAt(i));
      // The slot switches over only after every record has been copied, so a failure at any
      // earlier point leaves it on the intact small bucket.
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
  if (IsSorted()) {
    TRegisterSortedBucket* bucket = SortedBucket();
    // A bucket handed back keeps its storage unless the next test releases it, so the length must
    // be zeroed or old records would reappear with its next user.
    bucket->m_nLength = 0;
    // With a threshold of 32, a capacity of 16 is kept and one of 64 is released.
    if (bucket->m_nCapacity >= threshold && bucket->m_nCapacity != 0) bucket->ReleaseStorage();
    ReturnSortedBucket(bucket);
  } else {
    ReturnSmallBucket(SmallBucket());
  }
  // The bucket may soon serve another slot, so this one must forget its address. The lock is not
  // touched, as a caller may be holding it.
  std::memset(m_aAddress, 0, sizeof m_aAddress);
  m_nKind = 0;
}

void TRegisterSlot::AddStatistics(TRegisterStatistics& statistics, bool bSubRegister) const {
  if (!HasBucket()) return;
  statistics.m_nCapacity += IsSorted() ? SortedBucket()->m_nCapacity : TRegisterSmallBucket::CAPACITY;
  auto& mateMap = bSubRegister ? statistics.m_mapNotDoubtful : statistics.m_mapMate;
  auto& noMateMap = bSubRegister ? statistics.m_mapDoubtful : statistics.m_mapNoMate;
  ForEachRecord([&](const TRegisterRecord& record) {
    // A count of 0, meaning none, is tallied under key 0, so each record adds one to both maps.
    ++mateMap[record.MovesMate];
    ++noMateMap[record.MovesNoMate];
  });
}

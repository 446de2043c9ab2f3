#pragma once
// TRegisterSlot: one 64-bit slot of a register hash table.
//
// Bytes 0-5 hold the address of the slot's bucket (bits 0-47 of the word),
// byte 6 the slot lock (0 free, 1 held) and byte 7 the bucket kind (1 sorted,
// 0 small or no bucket). The lock byte is a separate atomic so that spinning
// on it never races with the holder rewriting the address. Every access to
// the bucket happens under the slot lock; the slot word itself is only
// rewritten by the lock holder or by a map operation that has the table to
// itself.
//
// Packing an address into 48 bits needs user-space addresses below 2^47; a
// bucket at a higher address is treated as memory that could not be had.

#include <atomic>
#include <cstdint>

#include "registers/register_buckets.h"

struct TRegisterStatistics;

class TRegisterSlot {
 public:
  static constexpr uint64_t KEEP_ALL_STORAGE = ~uint64_t(0);
  static constexpr uint64_t SLOT_DESTRUCTOR_THRESHOLD = 64;

  TRegisterSlot() = default;
  ~TRegisterSlot() { Free(SLOT_DESTRUCTOR_THRESHOLD); }
  TRegisterSlot(const TRegisterSlot&) = delete;
  TRegisterSlot& operator=(const TRegisterSlot&) = delete;

  bool HasBucket() const { return GetBucket() != nullptr; }
  bool IsSorted() const { return m_nKind & 1; }
  void* GetBucket() const;
  TRegisterSmallBucket* SmallBucket() const { return static_cast<TRegisterSmallBucket*>(GetBucket()); }
  TRegisterSortedBucket* SortedBucket() const { return static_cast<TRegisterSortedBucket*>(GetBucket()); }

  void Lock() {
    while (m_Lock.exchange(1, std::memory_order_acquire) != 0) {
    }
  }
  void Unlock() { m_Lock.exchange(0, std::memory_order_release); }

  // Records held and record places of the bucket.
  uint64_t CountRecords() const;
  // The record with this board, or null.
  TRegisterRecord* Find(const TFigureCode* board) const;
  // Stores the board with its value; an equal board only gets the new value.
  // Throws std::bad_alloc; the slot then still holds every record it held.
  void InsertRecord(const TFigureCode* board, uint32_t value);
  // Replaces the full small bucket by a sorted one.
  void ConvertToSorted();
  // Empties the slot; a sorted bucket whose capacity is at least the
  // threshold releases its storage before it goes back to its pool.
  void Free(uint64_t threshold);
  void AddStatistics(TRegisterStatistics& statistics, bool bSubRegister) const;

  // Calls f(record) for every record of the bucket.
  template <class F>
  void ForEachRecord(F f) const {
    if (!HasBucket()) return;
    if (IsSorted()) {
      for (TRegisterRecord* record = SortedBucket()->Begin(); record != SortedBucket()->End(); ++record) f(*record);
    } else {
      for (uint64_t i = 0; i < SmallBucket()->GetCount(); ++i) f(*SmallBucket()->RecordAt(i));
    }
  }

 private:
  void SetBucket(void* bucket, bool bSorted);

  uint8_t m_aAddress[6] = {};
  std::atomic<uint8_t> m_Lock{0};
  uint8_t m_nKind = 0;
};
static_assert(sizeof(TRegisterSlot) == 8);

#pragma once
// TRegisterCombinedMap: the hash table inside every temporary register. It
// maps the 64 squares of a position to its two ply counts.
//
// Every search thread probes and fills it at nearly every node, so each slot
// has its own lock byte and holds its records in a bucket of its own. Code
// that reads the table itself follows this order: compute the register hash,
// take the reader side of the owning register's table lock, take the slot
// lock (TRegisterSlotLock), find the record in the slot, read or write its
// counts, release the slot lock, release the reader side.
//
// Resize, Rehash, UndoRehash, Free and Clear touch slots without slot locks:
// their callers must have the table to themselves.

#include <atomic>
#include <cstdint>
#include <iosfwd>

#include "platform/clock.h"
#include "registers/register_slot.h"

struct TRegisterStatistics;

class TRegisterCombinedMap {
 public:
  TRegisterSlot* m_pSlots = nullptr;  // m_nCapacity slots; null before the first Resize
  uint32_t m_nCapacity = 0;           // a power of two
  uint32_t m_nResumeSlot = 0;         // where the next RemoveByBounds pass begins

  TRegisterCombinedMap() = default;
  ~TRegisterCombinedMap();
  TRegisterCombinedMap(const TRegisterCombinedMap&) = delete;
  TRegisterCombinedMap& operator=(const TRegisterCombinedMap&) = delete;

  uint32_t SlotIndexOf(uint32_t hash) const { return hash & (m_nCapacity - 1); }
  TRegisterSlot& SlotAt(uint32_t index) { return m_pSlots[index & (m_nCapacity - 1)]; }
  static void* GetSlotBucket(const TRegisterSlot& slot) { return slot.GetBucket(); }

  // Gives the table `capacity` slots. With bKeep the records are kept (moved
  // to their new slots); without it, or when the rehash runs out of memory,
  // the table is emptied. Throws std::bad_alloc when the new array cannot be
  // had: the map then has no array. A capacity that is not a power of two
  // throws std::invalid_argument.
  void Resize(uint32_t capacity, bool bKeep);
  // Moves every record into a new array of `capacity` slots; false, with the
  // old array complete, when memory runs out.
  bool Rehash(uint32_t capacity);
  // Puts the records of a failed rehash back into the old array and releases
  // the new one.
  void UndoRehash(TRegisterSlot* newSlots, uint32_t newCapacity);
  // Empties every slot, keeping the buckets' storage, and releases the array.
  void Free();
  // Empties every slot; storage of sorted buckets of at least `threshold`
  // records is released during the first 750 ms after the start or after a
  // repaint. While the window is repainted the records freed so far are
  // subtracted from the given counters.
  void Clear(bool bKeepArray, std::atomic<uint32_t>* pCounter1, std::atomic<uint32_t>* pCounter2, bool bNoRepaint,
             uint64_t threshold, const TClock& clock = SystemClock());
  uint64_t CountRecords() const;
  // Removes the records whose MovesMate <= mateBound and MovesNoMate <=
  // noMateBound, slot by slot from m_nResumeSlot round to it again.
  uint32_t RemoveByBounds(uint16_t mateBound, uint16_t noMateBound);
  uint32_t RemoveInSlot(uint16_t mateBound, uint16_t noMateBound, uint32_t slotIndex);
  void AddStatistics(TRegisterStatistics& statistics, bool bSubRegister);
  // Writes the records of move count n (the larger of their two counts) in
  // the ".tmpReg" layout, slot by slot under each slot's lock. False as soon
  // as the byte count leaves no room for another record under the limit;
  // throws a text when the file refuses a write.
  bool SaveExact(std::ostream& file, uint64_t limit, uint64_t& bytes, uint16_t n);
  // The same into a buffer of `size` bytes; false when it is used up.
  bool SaveExactToBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes, uint16_t n);

 private:
  void FreeAllSlots(uint64_t threshold);
};

// Holds the lock of one slot; taken by spinning, released by the destructor,
// also when an exception passes.
class TRegisterSlotLock {
 public:
  TRegisterSlotLock(TRegisterCombinedMap& map, uint32_t slotIndex) : m_Map(map), m_nSlot(slotIndex) {
    Slot().Lock();
  }
  ~TRegisterSlotLock() { Slot().Unlock(); }
  TRegisterSlotLock(const TRegisterSlotLock&) = delete;
  TRegisterSlotLock& operator=(const TRegisterSlotLock&) = delete;

  TRegisterSlot& Slot() const { return m_Map.SlotAt(m_nSlot); }

 private:
  TRegisterCombinedMap& m_Map;
  uint32_t m_nSlot;
};

// Releases a slot array, freeing every slot's bucket.
void FreeSlotArray(TRegisterSlot* slots);

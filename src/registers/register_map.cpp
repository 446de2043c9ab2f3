/*
 * Manages the slot array of a register's hash table: sizing, rehashing, emptying and counting. The
 * low bits of the board hash choose the slot, which is why the capacity must be a power of two. A
 * resize that keeps records copies them slot by slot into a second array and moves them back if
 * memory runs out. The long emptying walks repaint the main window now and then, and a null array
 * counts as an empty table when counting or clearing.
 */
#include "registers/register_map.h"

#include <bit>
#include <new>
#include <stdexcept>

#include "app/window_host.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "registers/register_statistics.h"

namespace {

constexpr uint64_t REPAINT_PERIOD_MS = 600;
constexpr uint64_t STORAGE_RELEASE_BUDGET_MS = 750;
constexpr uint32_t REPAINT_STRIDE = 1024;
// Sleeps a failed rehash may spend in all to put its records back; after
// that a record that finds no memory is dropped (the table is a cache).
constexpr int UNDO_RETRY_BUDGET = 1000;

bool IsRepaintSlot(uint32_t index) { return index % REPAINT_STRIDE == REPAINT_STRIDE - 1; }

// Keeps the window alive during a long walk over the slots.
class TPeriodicRepaint {
 public:
  void AfterSlot(uint32_t index) {
    if (!IsRepaintSlot(index) || !HasMainWindow()) return;
    uint64_t now = GetTickCountMs();
    if (now - m_nLastRepaintMs < REPAINT_PERIOD_MS) return;
    m_nLastRepaintMs = now;
    RepaintMainWindow();
  }

 private:
  uint64_t m_nLastRepaintMs = GetTickCountMs();
};

}  // namespace

void FreeSlotArray(TRegisterSlot* slots) { delete[] slots; }

TRegisterCombinedMap::~TRegisterCombinedMap() { FreeSlotArray(m_pSlots); }

void TRegisterCombinedMap::FreeAllSlots(uint64_t threshold) {
  TPeriodicRepaint repaint;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    m_pSlots[i].Free(threshold);
    repaint.AfterSlot(i);
  }
}

void TRegisterCombinedMap::Resize(uint32_t capacity, bool bKeep) {
  // Zero is refused as well, since it has no bit set. Any other non-power would make the mask in
  // SlotIndexOf skip slots.
  if (!std::has_single_bit(capacity)) throw std::invalid_argument("register capacity must be a power of two");
  if (m_pSlots && capacity == m_nCapacity) {
    if (!bKeep) FreeAllSlots(TRegisterSlot::KEEP_ALL_STORAGE);
    return;
  }
  if (m_pSlots) {
    if (bKeep && Rehash(capacity)) return;
    FreeAllSlots(TRegisterSlot::KEEP_ALL_STORAGE);
    FreeSlotArray(m_pSlots);
    // Cleared before the allocation below, which may throw; otherwise the destructor would release
    // the old array a second time.
    m_pSlots = nullptr;
  }
  m_pSlots = new TRegisterSlot[capacity];
  m_nCapacity = capacity;
}

bool TRegisterCombinedMap::Rehash(uint32_t capacity) {
  TRegisterSlot* fresh = new (std::nothrow) TRegisterSlot[capacity];
  if (!fresh) return false;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    try {
      m_pSlots[i].ForEachRecord([&](const TRegisterRecord& record) {
        // The mask is that of the new array, not SlotIndexOf, which still uses the old capacity.
        // Going from 1024 to 2048 slots, a record of slot 5 lands in 5 or 1029.
        fresh[RegisterHashOf(record.m_Board) & (capacity - 1)].InsertRecord(record.m_Board, record.GetValue());
      });
    } catch (const std::bad_alloc&) {
      // Slots before i are already emptied, while slot i still holds its records. Those copied
      // from it come back as well, but InsertRecord finds the same board and sets the same value,
      // so no duplicate arises.
      UndoRehash(fresh, capacity);
      return false;
    }
    m_pSlots[i].Free(TRegisterSlot::SLOT_DESTRUCTOR_THRESHOLD);
  }
  FreeSlotArray(m_pSlots);
  m_pSlots = fresh;
  m_nCapacity = capacity;
  return true;
}

void TRegisterCombinedMap::UndoRehash(TRegisterSlot* newSlots, uint32_t newCapacity) {
  int retries = UNDO_RETRY_BUDGET;
  for (uint32_t i = 0; i < newCapacity; ++i) {
    newSlots[i].ForEachRecord([&](const TRegisterRecord& record) {
      TRegisterSlot& home = m_pSlots[SlotIndexOf(RegisterHashOf(record.m_Board))];
      for (;;) {
        try {
          home.InsertRecord(record.m_Board, record.GetValue());
          return;
        } catch (const std::bad_alloc&) {
          // The budget is shared by all records: after 1000 sleeps, each further record gets a
          // single attempt and is dropped if that fails.
          if (retries-- <= 0) return;
          SleepMs(1);
        }
      }
    });
    // Freed as soon as its records are back, so its memory can serve the slots that follow.
    newSlots[i].Free(TRegisterSlot::SLOT_DESTRUCTOR_THRESHOLD);
  }
  FreeSlotArray(newSlots);
}

void TRegisterCombinedMap::Free() {
  if (!m_pSlots) return;
  FreeAllSlots(TRegisterSlot::KEEP_ALL_STORAGE);
  FreeSlotArray(m_pSlots);
  m_pSlots = nullptr;
}

void TRegisterCombinedMap::Clear(bool bKeepArray, std::atomic<uint32_t>* pCounter1,
                                 std::atomic<uint32_t>* pCounter2, bool bNoRepaint, uint64_t threshold,
                                 const TClock& clock) {
  if (!m_pSlots) return;
  uint64_t start = clock.NowMs();
  uint32_t freedSinceRepaint = 0;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    // Counted before Free, which sets the slot's record count to zero.
    freedSinceRepaint += uint32_t(m_pSlots[i].CountRecords());
    uint64_t now = clock.NowMs();
    // Once 750 ms have passed since the start or last repaint, storage is kept so that the rest of
    // the walk goes faster.
    m_pSlots[i].Free(now - start < STORAGE_RELEASE_BUDGET_MS ? threshold : TRegisterSlot::KEEP_ALL_STORAGE);
    if (bNoRepaint || !IsRepaintSlot(i) || !HasMainWindow() || now - start < REPAINT_PERIOD_MS) continue;
    start = now;
    // Keeps the counters in step with what the repainted window shows. Records freed after the
    // last repaint are not subtracted here.
    if (pCounter1) pCounter1->fetch_sub(freedSinceRepaint);
    if (pCounter2) pCounter2->fetch_sub(freedSinceRepaint);
    if (pCounter1 || pCounter2) freedSinceRepaint = 0;
    RepaintMainWindow();
  }
  if (!bKeepArray) {
    FreeSlotArray(m_pSlots);
    m_pSlots = nullptr;
  }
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

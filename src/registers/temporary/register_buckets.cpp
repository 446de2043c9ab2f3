// The storage of the register buckets: the small and sorted buckets with
// their process-wide pools, the chunk pool that serves the records of the
// sorted buckets, and the start-up threads that fill the bucket pools.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "platform/signal_stack.h"
#include "platform/sync.h"
#include "platform/system.h"
#include "registers/temporary/register_map.h"

// Pools live for the whole process: buckets returned by static destructors
// at exit still find them.
TBucketPool<TRegisterSmallBucket>& g_SmallBucketPool = *new TBucketPool<TRegisterSmallBucket>;
TBucketPool<TRegisterSortedBucket>& g_SortedBucketPool = *new TBucketPool<TRegisterSortedBucket>;

TRegisterRecord* TRegisterSmallBucket::Find(const TFigureCode* board) {
  for (uint64_t i = 0; i < m_nCount; ++i)
    if (BoardsEqual(m_aRecords[i].m_Board, board)) return &m_aRecords[i];
  return nullptr;
}

TRegisterRecord* TRegisterSortedBucket::LowerBound(const TFigureCode* board) const {
  // The binary search holds only while the records stand in CompareBoards order. Insert and
  // FindOrInsert keep it by passing the index found here to InsertAt, which does not check it.
  return std::lower_bound(Begin(), End(), board, [](const TRegisterRecord& record, const TFigureCode* key) {
    return CompareBoards(record.m_Board, key) < 0;
  });
}

TRegisterRecord* TRegisterSortedBucket::Find(const TFigureCode* board) const {
  TRegisterRecord* found = LowerBound(board);
  return found != End() && BoardsEqual(found->m_Board, board) ? found : End();
}

TRegisterRecord* TRegisterSortedBucket::InsertAt(uint64_t index, const TRegisterRecord& record) {
  if (m_nLength == m_nCapacity) {
    // Capacities grow 0, 1, 2, 4 and so on, or from 16 to 32. Doubling a power-of-two number of
    // units gives another, the sizes that the record pool can serve.
    const uint64_t capacity = std::max(2 * m_nCapacity, m_nLength + 1);
    // Allocation comes first: if it throws, the bucket is unchanged. The old storage is freed only
    // after the copies and with its old capacity, since the size decides which allocator takes it
    // back.
    auto* storage = static_cast<TRegisterRecord*>(AllocateRegisterRecords(capacity));
    std::copy(Begin(), Begin() + index, storage);
    storage[index] = record;
    std::copy(Begin() + index, End(), storage + index + 1);
    if (m_pStorage) FreeRegisterRecords(m_pStorage, m_nCapacity);
    m_pStorage = storage;
    m_nCapacity = capacity;
  } else {
    // The tail moves one place to the right within the same storage, so it is copied from its end;
    // a forward copy would overwrite records not yet moved.
    std::copy_backward(Begin() + index, End(), End() + 1);
    m_pStorage[index] = record;
  }
  ++m_nLength;
  return m_pStorage + index;
}

std::pair<TRegisterRecord*, bool> TRegisterSortedBucket::Insert(const TRegisterRecord& record) {
  TRegisterRecord* place = LowerBound(record.m_Board);
  // An existing record keeps its value, and the caller learns from false that nothing was stored.
  if (place != End() && BoardsEqual(place->m_Board, record.m_Board)) return {place, false};
  return {InsertAt(place - Begin(), record), true};
}

TRegisterRecord* TRegisterSortedBucket::FindOrInsert(const TFigureCode* board) {
  TRegisterRecord* place = LowerBound(board);
  if (place != End() && BoardsEqual(place->m_Board, board)) return place;
  TRegisterRecord record;
  std::memcpy(record.m_Board, board, 64);
  record.SetValue(0);
  return InsertAt(place - Begin(), record);
}

void TRegisterSortedBucket::EraseAt(uint64_t index) {
  std::copy(Begin() + index + 1, End(), Begin() + index);
  --m_nLength;
}

void TRegisterSortedBucket::Reallocate(uint64_t capacity) {
  // The capacity must be at least m_nLength, because every record is copied without a check. The
  // new fields are set last, since ReleaseStorage clears them.
  auto* storage = static_cast<TRegisterRecord*>(AllocateRegisterRecords(capacity));
  std::copy(Begin(), End(), storage);
  ReleaseStorage();
  m_pStorage = storage;
  m_nCapacity = capacity;
}

// The length is left as it was, so a caller must attach new storage or reset the length before the
// records are read again.
void TRegisterSortedBucket::ReleaseStorage() {
  if (m_pStorage) FreeRegisterRecords(m_pStorage, m_nCapacity);
  m_pStorage = nullptr;
  m_nCapacity = 0;
}

namespace {

void DeleteBucket(TRegisterSmallBucket* bucket) { delete bucket; }
void DeleteBucket(TRegisterSortedBucket* bucket) { DeleteSortedBucket(bucket); }

}  // namespace

template <class TBucket>
TBucket* TBucketPool<TBucket>::Take() {
  TBucket* bucket = nullptr;
  {
    // Only the pop is done under the lock. Once popped, the bucket belongs to this thread, so its
    // reset, or the creation of a new one, holds nobody up.
    TSpinFlagGuard lock(m_Spin);
    if (!m_vecFree.empty()) {
      bucket = m_vecFree.back();
      m_vecFree.pop_back();
    }
  }
  if (!bucket) return new TBucket{};
  bucket->ResetForReuse();
  return bucket;
}

template <class TBucket>
void TBucketPool<TBucket>::ReturnMany(TBucket* const* buckets, size_t count) {
  size_t kept = 0;
  {
    TSpinFlagGuard lock(m_Spin);
    try {
      // The inner minimum keeps the subtraction from wrapping when AddNew, which does not check
      // LIMIT, has pushed the pool past it. With 10 places left and 64 buckets, 10 are kept and 54
      // deleted after the lock is released.
      kept = std::min(count, LIMIT - std::min(LIMIT, m_vecFree.size()));
      m_vecFree.insert(m_vecFree.end(), buckets, buckets + kept);
    } catch (const std::bad_alloc&) {
      kept = 0;
    }
  }
  for (size_t i = kept; i < count; ++i) DeleteBucket(buckets[i]);
}

template <class TBucket>
size_t TBucketPool<TBucket>::Size() {
  TSpinFlagGuard lock(m_Spin);
  return m_vecFree.size();
}

template <class TBucket>
bool TBucketPool<TBucket>::Reserve(size_t count) {
  TSpinFlagGuard lock(m_Spin);
  try {
    m_vecFree.reserve(count);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

template <class TBucket>
size_t TBucketPool<TBucket>::ReservedCapacity() {
  TSpinFlagGuard lock(m_Spin);
  return m_vecFree.capacity();
}

// The pool takes ownership either way: a bucket it cannot list is deleted, so the caller must not
// touch it after false.
template <class TBucket>
bool TBucketPool<TBucket>::AddNew(TBucket* bucket) {
  {
    TSpinFlagGuard lock(m_Spin);
    try {
      m_vecFree.push_back(bucket);
      return true;
    } catch (const std::bad_alloc&) {
    }
  }
  DeleteBucket(bucket);
  return false;
}

template class TBucketPool<TRegisterSmallBucket>;
template class TBucketPool<TRegisterSortedBucket>;

TRegisterSmallBucket* TakeSmallBucket() { return g_SmallBucketPool.Take(); }
TRegisterSortedBucket* TakeSortedBucket() { return g_SortedBucketPool.Take(); }
void ReturnSmallBucket(TRegisterSmallBucket* bucket) { g_SmallBucketPool.Return(bucket); }
void ReturnSortedBucket(TRegisterSortedBucket* bucket) { g_SortedBucketPool.Return(bucket); }

namespace {

template <class TBucket>
void ReserveIfPossible(std::vector<TBucket*>& held, size_t count) {
  try {
    held.reserve(count);
  } catch (const std::bad_alloc&) {
    // The vector stays without capacity: its buckets go back one by one.
  }
}

}  // namespace

TBucketReturns::TBucketReturns(size_t batch) {
  ReserveIfPossible(m_vSmall, batch);
  ReserveIfPossible(m_vSorted, batch);
}

void TBucketReturns::Flush() {
  g_SmallBucketPool.ReturnMany(m_vSmall.data(), m_vSmall.size());
  g_SortedBucketPool.ReturnMany(m_vSorted.data(), m_vSorted.size());
  m_vSmall.clear();
  m_vSorted.clear();
}

void TBucketReturns::ReturnAlone(TRegisterSmallBucket* bucket) { g_SmallBucketPool.Return(bucket); }
void TBucketReturns::ReturnAlone(TRegisterSortedBucket* bucket) { g_SortedBucketPool.Return(bucket); }

void DeleteSortedBucket(TRegisterSortedBucket* bucket) {
  bucket->ReleaseStorage();
  delete bucket;
}

// The record pool: blocks of whole units carved out of kept chunks, and
// plain allocations for what no chunk serves.
TRecordPool& g_RecordPool = *new TRecordPool;
std::atomic<bool> g_bProgramClosing{false};

namespace {

TSpinFlag g_RecordMallocSpin;  // serialises record storage that no chunk serves

constexpr size_t MAX_RECORDS = 0x3C3C3C3C3C3C3C3ull;  // the largest count whose bytes fit 64 bits

bool IsChunkSize(size_t bytes) {
  return bytes != 0 && bytes % RECORD_UNIT_BYTES == 0 && bytes / RECORD_UNIT_BYTES <= CHUNK_UNITS;
}

// Block sizes that AllocateRegisterRecords hands to the pool: 1, 2, 4 ... units.
bool IsPowerOfTwoUnits(size_t bytes) {
  return bytes != 0 && bytes % RECORD_UNIT_BYTES == 0 && std::has_single_bit(bytes / RECORD_UNIT_BYTES);
}

// Unit 70 is bit 6 of the second word: the callers' shift by 6 picks the word, the mask the bit.
uint64_t Bit(int unit) { return uint64_t(1) << (unit & 63); }

bool IsUnitFree(const TRecordChunk& chunk, int unit) { return !(chunk.m_aUsedBits[unit >> 6] & Bit(unit)); }

// Lowest start of `units` consecutive zero bits within one word, or -1.
int FindZeroRunInWord(uint64_t used, int units) {
  // A bit survives the shifted ANDs only when it and the next units - 1 bits are all free. With
  // bits 0, 2, 3 and 4 free and 3 units wanted, the steps leave 11101, 01100 and 00100 in binary,
  // so the run starts at 2.
  uint64_t starts = ~used;
  for (int i = 1; i < units; ++i) starts &= ~used >> i;
  if (units > 1) starts &= ~uint64_t(0) >> (units - 1);  // runs must end inside the word
  return starts ? std::countr_zero(starts) : -1;
}

int LongestZeroRunInWord(uint64_t used) {
  int best = 0;
  // Each round shortens every run of free bits by one, so the number of rounds is the longest run:
  // 11101, 11000 and 10000 in binary make 3.
  for (uint64_t free = ~used; free; free &= free << 1) ++best;
  return best;
}

TRecordChunk* AsChunk(uintptr_t address) { return reinterpret_cast<TRecordChunk*>(address); }

std::string Megabytes(uint64_t chunks) { return std::to_string(chunks * 139264 / 1048576); }

}  // namespace

TRecordPool::TRun TRecordPool::FindFreeRun(const TRecordChunk& chunk, int units) {
  if (units <= 64)
    for (int word = 0; word < 2; ++word) {
      int start = FindZeroRunInWord(chunk.m_aUsedBits[word], units);
      if (start >= 0) return {64 * word + start, units};
    }
  // A run may cross from the first word into the second, and one longer than 64 units must. With 5
  // free units at the top of the first and 4 at the bottom of the second, 8 units start at 59 and
  // end at 66.
  int top = std::countl_zero(chunk.m_aUsedBits[0]);
  int bottom = std::countr_zero(chunk.m_aUsedBits[1]);
  if (top + bottom >= units) return {64 - top, units};
  return {-1, 0};
}

int TRecordPool::LongestFreeRun(const TRecordChunk& chunk) {
  int across = std::countl_zero(chunk.m_aUsedBits[0]) + std::countr_zero(chunk.m_aUsedBits[1]);
  return std::max({LongestZeroRunInWord(chunk.m_aUsedBits[0]), LongestZeroRunInWord(chunk.m_aUsedBits[1]), across});
}

int TRecordPool::FreeRunContaining(const TRecordChunk& chunk, int unit) {
  // The unit itself is taken as free without a test, so the caller must have cleared its bit
  // first.
  int first = unit, last = unit;
  while (first > 0 && IsUnitFree(chunk, first - 1)) --first;
  while (last < CHUNK_UNITS - 1 && IsUnitFree(chunk, last + 1)) ++last;
  return last - first + 1;
}

void TRecordPool::MarkUnits(TRecordChunk* chunk, int start, int units, bool used) {
  for (int unit = start; unit < start + units; ++unit) {
    if (used)
      chunk->m_aUsedBits[unit >> 6] |= Bit(unit);
    else
      chunk->m_aUsedBits[unit >> 6] &= ~Bit(unit);
  }
}

// A chunk in class c is taken to have a free run of at most c + 1 units. The class may promise too
// much but not too little, so a search from class units - 1 upwards misses no chunk. Class -1
// marks a full chunk, which is in no set. Set and map must change together, or a chunk is later
// erased from the wrong set.
void TRecordPool::SetClass(TRecordChunk* chunk, int oldClass, int newClass) {
  if (oldClass == newClass) return;
  if (oldClass >= 0) m_aClassChunks[oldClass].erase(chunk);
  if (newClass >= 0) m_aClassChunks[newClass].insert(chunk);
  m_mapChunkClass[reinterpret_cast<uintptr_t>(chunk)] = newClass;
}

void* TRecordPool::AllocateFromChunks(int units) {
  if (m_nFreeUnits < uint64_t(units)) return nullptr;
  for (int cls = units - 1; cls < CHUNK_UNITS; ++cls) {
    auto& chunks = m_aClassChunks[cls];
    for (auto it = chunks.begin(); it != chunks.end();) {
      TRecordChunk* chunk = *it;
      if (chunk->m_nFreeUnits < uint64_t(units)) {
        ++it;
        continue;
      }
      TRun run = FindFreeRun(*chunk, units);
      if (run.m_nStart >= 0) {
        MarkUnits(chunk, run.m_nStart, units, true);
        chunk->m_nFreeUnits -= units;
        m_nFreeUnits -= units;
        // The free count less one is an upper bound that needs no scan of the bitmap. A chunk left
        // with 50 free units in scattered runs goes to class 49 until a failed search corrects it.
        SetClass(chunk, cls, int(chunk->m_nFreeUnits) - 1);
        return chunk->m_Units + run.m_nStart * RECORD_UNIT_BYTES;
      }
      if (cls == 0) {
        ++it;
        continue;
      }
      // The class promised more than the chunk has: lower it to what it holds.
      ++it;
      // SetClass erases the chunk from the set being walked, so the iterator has to move on first.
      // In a search for 6 units, a chunk of class 7 whose longest run is 3 goes to class 2, below
      // the classes this search visits.
      SetClass(chunk, cls, std::min(LongestFreeRun(*chunk), cls) - 1);
    }
  }
  return nullptr;
}

TRecordPool::~TRecordPool() {
  for (const auto& [address, chunkClass] : m_mapChunkClass) std::free(reinterpret_cast<void*>(address));
  for (TRecordChunk* chunk : m_vSpareChunks) std::free(chunk);
}

void TRecordPool::AddChunk(TRecordChunk* chunk) {
  m_mapChunkClass[reinterpret_cast<uintptr_t>(chunk)] = CHUNK_UNITS - 1;
  m_aClassChunks[CHUNK_UNITS - 1].insert(chunk);
  m_nFreeUnits += CHUNK_UNITS;
}

bool TRecordPool::EraseChunkLocked(std::map<uintptr_t, int>::iterator entry, TRecordChunk*& deleted) {
  TRecordChunk* chunk = AsChunk(entry->first);
  // The bitmap decides: a chunk with any unit in use stays where it serves.
  if (chunk->m_aUsedBits[0] || chunk->m_aUsedBits[1] || chunk->m_nFreeUnits != CHUNK_UNITS) return false;
  if (entry->second >= 0) m_aClassChunks[entry->second].erase(chunk);
  m_mapChunkClass.erase(entry);
  m_nFreeUnits -= CHUNK_UNITS;
  // The newly emptied chunk is kept as a spare. When the list is full it replaces the last spare,
  // which goes out through deleted so that the caller can free it after releasing m_Spin. With a
  // limit of 0 the chunk itself goes out.
  if (m_vSpareChunks.size() < m_nSpareLimit) {
    m_vSpareChunks.push_back(chunk);
  } else if (m_vSpareChunks.empty()) {
    deleted = chunk;
  } else {
    deleted = m_vSpareChunks.back();
    m_vSpareChunks.back() = chunk;
  }
  return true;
}

void TRecordPool::DeleteChunk(TRecordChunk* chunk) {
  if (!chunk) return;
  TSpinFlagGuard guard(m_ChunkSpin);
  std::free(chunk);
}

bool TRecordPool::EraseChunk(const void* chunk) {
  TRecordChunk* deleted = nullptr;
  bool erased;
  {
    TSpinFlagGuard guard(m_Spin);
    const auto entry = m_mapChunkClass.find(reinterpret_cast<uintptr_t>(chunk));
    erased = entry != m_mapChunkClass.end() && EraseChunkLocked(entry, deleted);
  }
  DeleteChunk(deleted);
  return erased;
}

bool TRecordPool::AddNewChunk() {
  // The caller holds m_Spin and gets it back held, but it is open during calloc. Other threads may
  // change the pool meanwhile, even use up the new chunk's predecessors, so Allocate searches
  // again after each added chunk.
  m_Spin.Unlock();
  m_ChunkSpin.Lock();
  void* memory = std::calloc(1, sizeof(TRecordChunk));
  m_ChunkSpin.Unlock();
  m_Spin.Lock();
  if (!memory) return false;
  auto* chunk = static_cast<TRecordChunk*>(memory);
  chunk->m_nFreeUnits = CHUNK_UNITS;
  AddChunk(chunk);
  return true;
}

void* TRecordPool::Allocate(size_t size) {
  if (!IsChunkSize(size)) {
    TSpinFlagGuard guard(m_Spin);
    return std::malloc(size);
  }
  const int units = int(size / RECORD_UNIT_BYTES);
  TSpinFlagGuard guard(m_Spin);
  for (;;) {
    if (void* block = AllocateFromChunks(units)) return block;
    if (!m_vSpareChunks.empty()) {
      AddChunk(m_vSpareChunks.back());
      m_vSpareChunks.pop_back();
    } else if (!AddNewChunk()) {
      // Without memory for a chunk the block comes from malloc and may be null; Free later knows
      // it by its address lying in no chunk.
      return std::malloc(size);
    }
  }
}

bool TRecordPool::Free(void* mem, size_t size) {
  TSpinFlagGuard guard(m_Spin);
  const auto address = reinterpret_cast<uintptr_t>(mem);
  // This finds the first chunk that starts beyond the address, so only the one before it can hold
  // the block. If there is none, or the address lies past its end, the block came from malloc.
  auto it = m_mapChunkClass.upper_bound(address);
  if (it == m_mapChunkClass.begin() || address >= std::prev(it)->first + sizeof(TRecordChunk)) {
    if (!g_bProgramClosing.load(std::memory_order_relaxed)) std::free(mem);
    return false;
  }
  --it;
  TRecordChunk* chunk = AsChunk(it->first);
  const int oldClass = it->second;
  const int units = int(size / RECORD_UNIT_BYTES);
  const int first = int((address - it->first) / RECORD_UNIT_BYTES);
  const int oldFree = int(chunk->m_nFreeUnits);
  MarkUnits(chunk, first, units, false);
  chunk->m_nFreeUnits += units;
  int newClass = oldClass;
  // A class that was the free count less one stays so: 10 free units in class 9 and 4 returned
  // give class 13. Otherwise only the run around the returned block can have grown: from class 2,
  // a merged run of 6 units gives class 5, and one of 3 or fewer changes nothing.
  if (oldClass == oldFree - 1) {
    newClass = int(chunk->m_nFreeUnits) - 1;
  } else {
    int candidate = FreeRunContaining(*chunk, first) - 1;
    if (candidate > oldClass) newClass = candidate;
  }
  SetClass(chunk, oldClass, newClass);
  m_nFreeUnits += units;
  // Its last block back: the chunk waits as a spare.
  TRecordChunk* deleted = nullptr;
  // The class must be stored before this, because the removal reads from the map entry which set
  // holds the chunk.
  if (chunk->m_nFreeUnits == CHUNK_UNITS) EraseChunkLocked(it, deleted);
  guard.Release();
  DeleteChunk(deleted);
  return true;
}

TRecordPoolStatistics TRecordPool::GetStatistics() {
  TSpinFlagGuard guard(m_Spin);
  return {m_mapChunkClass.size(), m_vSpareChunks.size(), m_mapChunkClass.size() * CHUNK_UNITS, m_nFreeUnits};
}

std::string TRecordPoolStatistics::ToText() const {
  // With 256 units in all and 64 free this gives 75; a pool without chunks counts as 100, which
  // avoids a division by zero.
  uint64_t usage = m_nTotalUnits ? (m_nTotalUnits - m_nFreeUnits) * 100 / m_nTotalUnits : 100;
  return "Number of allocated chunks = " + std::to_string(m_nChunks) + " (" + Megabytes(m_nChunks) + " MB)\n" +
         "Number of unused chunks waiting to deallocate = " + std::to_string(m_nSpareChunks) + " (" +
         Megabytes(m_nSpareChunks) + " MB)\n" + "Total allocation units      = " + std::to_string(m_nTotalUnits) +
         "\n" + "Total free allocation units = " + std::to_string(m_nFreeUnits) + " (usage=" +
         std::to_string(usage) + "%)\n";
}

void* AllocateRegisterRecords(size_t n) {
  // Checked before the multiplication, which could otherwise wrap and yield a block far too small.
  if (n > MAX_RECORDS) throw std::length_error("vector too long");
  const size_t bytes = n * sizeof(TRegisterRecord);
  if (IsPowerOfTwoUnits(bytes))
    if (void* block = g_RecordPool.Allocate(bytes)) return block;
  void* block;
  {
    TSpinFlagGuard guard(g_RecordMallocSpin);
    // A request for no records still asks for one byte, so that null means nothing but failure.
    block = std::malloc(std::max<size_t>(bytes, 1));
  }
  if (!block) throw std::bad_alloc();
  return block;
}

void FreeRegisterRecords(void* storage, size_t n) {
  // The count must be the one the storage was allocated with; another value can choose the wrong
  // allocator or clear the wrong number of units.
  const size_t bytes = n * sizeof(TRegisterRecord);
  if (IsPowerOfTwoUnits(bytes)) {
    g_RecordPool.Free(storage, bytes);
    return;
  }
  TSpinFlagGuard guard(g_RecordMallocSpin);
  std::free(storage);
}

// Start-up threads that fill the bucket pools of the registers.
namespace {

constexpr size_t SMALL_MACHINE_TARGET = 0x80000;
constexpr uint64_t LARGE_MACHINE_MEMORY = 0x3C0000000ull;  // 15 GiB
constexpr uint64_t PREFILL_BUDGET_SHARE = 16;

// The pre-fill threads, one per pool at most; stopped and joined by the
// program's end, or at the latest when the process ends.
class TPrefillThreads {
 public:
  ~TPrefillThreads() { StopAndJoin(); }
  // True the first time for a pool, while the threads have not been stopped.
  bool Claim(const void* pool) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_bStop.load() || std::find(m_vecClaimed.begin(), m_vecClaimed.end(), pool) != m_vecClaimed.end())
      return false;
    m_vecClaimed.push_back(pool);
    return true;
  }
  template <class TBody>
  void Start(TBody body) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // StopAndJoin sets the flag under the same mutex, so no thread can be added after the joins.
    if (m_bStop.load()) return;
    try {
      m_vecThreads.emplace_back(
          [body](const std::atomic<bool>& stop) {
            const TSignalStack signalStack;  // the crash handler runs on it
            body(stop);
          },
          std::cref(m_bStop));
    } catch (const std::exception&) {
      // The pools then fill on demand.
    }
  }
  void StopAndJoin() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The flag goes first, or the joins would wait until the pools are filled. The mutex is held
    // meanwhile, so a thread body must not call this object.
    m_bStop.store(true);
    for (std::thread& thread : m_vecThreads)
      if (thread.joinable()) thread.join();
    m_vecThreads.clear();
  }
  size_t Running() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_vecThreads.size();
  }

 private:
  std::mutex m_Mutex;
  std::atomic<bool> m_bStop{false};
  std::vector<const void*> m_vecClaimed;  // a pool is filled once per process
  std::vector<std::thread> m_vecThreads;
};

TPrefillThreads g_PrefillThreads;

TRegisterSmallBucket* MakePrefilledBucket(TRegisterSmallBucket*) { return new TRegisterSmallBucket{}; }

TRegisterSortedBucket* MakePrefilledBucket(TRegisterSortedBucket*) {
  auto* bucket = new TRegisterSortedBucket{};
  try {
    bucket->m_pStorage = static_cast<TRegisterRecord*>(AllocateRegisterRecords(16));
    bucket->m_nCapacity = 16;
  } catch (const std::bad_alloc&) {
    delete bucket;
    throw;
  }
  return bucket;
}

// Tops the pool up to half its reserved room, one bucket at a time, so that
// search threads taking buckets meanwhile are made good.
template <class TBucket>
void FillPool(TBucketPool<TBucket>& pool, const std::atomic<bool>& stop) {
  try {
    const size_t half = pool.ReservedCapacity() / 2;
    // The size is read again before each bucket. If it has fallen to 95 when i is 100, 6 buckets
    // are added before i moves on. The unfilled half of the reserve takes returned buckets without
    // a reallocation.
    for (size_t i = 0; i < half && !stop.load(std::memory_order_relaxed); ++i)
      while (pool.Size() <= i && !stop.load(std::memory_order_relaxed))
        if (!pool.AddNew(MakePrefilledBucket(static_cast<TBucket*>(nullptr)))) return;
  } catch (const std::bad_alloc&) {
    // Out of memory: the pool keeps what it has.
  }
}

// The storage of a pre-filled bucket.
constexpr size_t PrefilledBytes(TRegisterSmallBucket*) { return sizeof(TRegisterSmallBucket); }
constexpr size_t PrefilledBytes(TRegisterSortedBucket*) {
  // The 16 must match the storage that MakePrefilledBucket allocates, or the budget share is
  // miscounted.
  return sizeof(TRegisterSortedBucket) + 16 * sizeof(TRegisterRecord);
}

template <class TBucket>
void StartPrefill(TBucketPool<TBucket>& pool) {
  if (!g_PrefillThreads.Claim(&pool)) return;
  const size_t target = BucketPoolPrefillRoom(PrefilledBytes(static_cast<TBucket*>(nullptr)),
                                              uint64_t(g_nTempRegMemoryBudgetMB.load()) << 20);
  // A failed reservation is not an error: FillPool then works with half of whatever capacity there
  // is.
  if (pool.ReservedCapacity() < target) pool.Reserve(target);
  g_PrefillThreads.Start([&pool](const std::atomic<bool>& stop) { FillPool(pool, stop); });
}

}  // namespace

// A budget of 1 GiB has a share of 64 MiB. For buckets of 128 bytes the doubled share gives room
// for 1048576, unless LIMIT is lower, and the filled half, 524288 buckets, takes the 64 MiB. A
// second instance, or a machine with less than 15 GiB, is held to a room of 524288 when LIMIT is
// at least 4194304.
size_t BucketPoolPrefillRoom(size_t bucketBytes, uint64_t budgetBytes) {
  size_t room = TBucketPool<TRegisterSmallBucket>::LIMIT;
  if (room >= 0x400000 && (g_bSecondInstance.load() || GetTotalPhysicalMemory() < LARGE_MACHINE_MEMORY))
    room = SMALL_MACHINE_TARGET;
  // Half the room is filled.
  return size_t(std::min<uint64_t>(room, 2 * (budgetBytes / PREFILL_BUDGET_SHARE) / bucketBytes));
}

void StartSmallBucketPoolPrefill() { StartPrefill(g_SmallBucketPool); }
void StartSortedBucketPoolPrefill() { StartPrefill(g_SortedBucketPool); }
// The stop is final: a later start request fills nothing.
void StopBucketPoolPrefill() { g_PrefillThreads.StopAndJoin(); }
size_t RunningBucketPoolPrefills() { return g_PrefillThreads.Running(); }

#pragma once
// The hash table inside every temporary register, from the record up: the
// record of one position with its two ply counts, the two kinds of bucket a
// slot points to and the pools that recycle them, the packed 64-bit slot with
// its lock byte, the table of slots (TRegisterCombinedMap), and the chunk pool
// behind the storage of the sorted buckets.
//
// The buckets, their pools and the chunk pool are defined in
// register_buckets.cpp; the slots and the table in register_map.cpp.

#include <array>
#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/types.h"
#include "platform/clock.h"
#include "platform/sync.h"

// The largest no-mate count a record holds.
constexpr uint16_t MAX_RECORD_NO_MATE_PLIES = 0x7FFF;
// A no-mate count beyond the field (only a file gives one) is kept as the
// largest it holds: no search asks that deep either way.
constexpr uint16_t NoMateCountOf(uint16_t plies) {
  return plies < MAX_RECORD_NO_MATE_PLIES ? plies : MAX_RECORD_NO_MATE_PLIES;
}
// The mark of a record a file brought, in a record's value.
constexpr uint32_t REGISTER_VALUE_FROM_FILE = uint32_t(1) << 31;

// TRegisterRecord: one position of a temporary register with its two ply
// counts, 68 bytes without gaps. The .tmpReg files store the same fields with
// the two counts in front of the squares.
//
// The top bit of the no-mate count's half marks a record that a ".tmpReg"
// file brought (no search asks for 2^15 plies): a lookup it answers reads
// the file's word, which the run must prove or name. It is no part of the
// counts, stays with the record when the run updates it, and is not saved.
//
// The sorted buckets order boards by eight unsigned 64-bit words, word k being
// squares 8k .. 8k + 7 with square 8k as its least significant byte, word 0
// deciding first. This is not the byte order of memcmp: square 7 outweighs
// square 0.
struct TRegisterRecord {
  TFigureCode m_Board[64];
  uint16_t MovesMate;         // ply count stored with the mate flag; 0 = none
  uint16_t MovesNoMate : 15;  // largest ply count stored without mate; 0 = none
  uint16_t m_bFromFile : 1;   // a ".tmpReg" file brought the record

  // Both counts as one value, MovesMate in the low half, and the file's mark.
  uint32_t GetValue() const {
    return MovesMate | (uint32_t(MovesNoMate) << 16) | (m_bFromFile ? REGISTER_VALUE_FROM_FILE : 0);
  }
  void SetValue(uint32_t value) {
    MovesMate = uint16_t(value);
    MovesNoMate = uint16_t(value >> 16) & MAX_RECORD_NO_MATE_PLIES;
    m_bFromFile = (value & REGISTER_VALUE_FROM_FILE) != 0;
  }
  uint16_t Count(bool bMate) const { return bMate ? MovesMate : MovesNoMate; }
  void SetCount(bool bMate, uint16_t plies) {
    if (bMate)
      MovesMate = plies;
    else
      MovesNoMate = NoMateCountOf(plies);
  }
};
static_assert(sizeof(TRegisterRecord) == 68);

constexpr uint32_t MakeRegisterValue(uint16_t movesMate, uint16_t movesNoMate) {
  return movesMate | (uint32_t(NoMateCountOf(movesNoMate)) << 16);
}

// Word k of a board in the register order.
inline uint64_t BoardWord(const TFigureCode* board, int k) {
  uint64_t word;
  std::memcpy(&word, board + 8 * k, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline std::strong_ordering CompareBoards(const TFigureCode* a, const TFigureCode* b) {
  for (int k = 0; k < 8; ++k) {
    uint64_t wa = BoardWord(a, k), wb = BoardWord(b, k);
    if (wa != wb) return wa <=> wb;
  }
  return std::strong_ordering::equal;
}

inline bool BoardsEqual(const TFigureCode* a, const TFigureCode* b) { return std::memcmp(a, b, 64) == 0; }

// Sum of square[i] * (i + 1)^2; the largest possible sum fits 32 bits.
inline uint32_t RegisterHashOf(const TFigureCode* board) {
  uint32_t hash = 0;
  for (uint32_t i = 0; i < 64; ++i) hash += board[i] * (i + 1) * (i + 1);
  return hash;
}

// The two kinds of bucket a register slot points to, and the process-wide
// pools that recycle them.
//
// A slot starts with a small bucket of eight records kept in insertion order;
// at the ninth distinct board it turns into a sorted bucket, an array ordered
// by CompareBoards and searched by halving. Buckets given back go to a pool
// (a sorted one keeps its storage), so steady-state inserts allocate nothing.
struct TRegisterSmallBucket {
  static constexpr size_t CAPACITY = 8;

  TRegisterRecord m_aRecords[CAPACITY];
  uint64_t m_nCount;  // records in use at the front

  uint64_t GetCount() const { return m_nCount; }
  TRegisterRecord* RecordAt(size_t index) { return &m_aRecords[index]; }
  // The first record with this board, or null.
  TRegisterRecord* Find(const TFigureCode* board);
  void ResetForReuse() { m_nCount = 0; }
};

struct TRegisterSortedBucket {
  TRegisterRecord* m_pStorage;  // from AllocateRegisterRecords, m_nCapacity records
  uint64_t m_nLength;
  uint64_t m_nCapacity;

  TRegisterRecord* Begin() const { return m_pStorage; }
  TRegisterRecord* End() const { return m_pStorage + m_nLength; }
  // The record with this board, or End().
  TRegisterRecord* Find(const TFigureCode* board) const;
  // Puts the record at its sorted place; an equal board stays unchanged and
  // is reported as not inserted. Throws std::bad_alloc when growing fails.
  std::pair<TRegisterRecord*, bool> Insert(const TRegisterRecord& record);
  // The record with this board, inserted with both counts 0 when absent.
  TRegisterRecord* FindOrInsert(const TFigureCode* board);
  // Removes the record at the index; later records move down.
  void EraseAt(uint64_t index);
  // Replaces the storage by exactly `capacity` records, keeping the records.
  void Reallocate(uint64_t capacity);
  void ReleaseStorage();
  void ResetForReuse() { m_nLength = 0; }

 private:
  TRegisterRecord* LowerBound(const TFigureCode* board) const;
  TRegisterRecord* InsertAt(uint64_t index, const TRegisterRecord& record);
};

// A free list of buckets shared by all registers, guarded by its own spin flag.
// A bucket given back is emptied only when it is taken again: a clear of
// millions of slots then touches none of the small buckets it gives back,
// and the search that takes one writes to it at once anyway.
template <class TBucket>
class TBucketPool {
 public:
  static constexpr size_t LIMIT = 4194304;

  // A pooled bucket, emptied, or a new empty one. Throws std::bad_alloc.
  TBucket* Take();
  // Keeps the bucket, or deletes it when the pool is full.
  void Return(TBucket* bucket) { ReturnMany(&bucket, 1); }
  // The same for many buckets, under one lock.
  void ReturnMany(TBucket* const* buckets, size_t count);
  size_t Size();
  // Makes room for `count` pointers; false when that fails.
  bool Reserve(size_t count);
  size_t ReservedCapacity();
  // Adds a new bucket; false (the bucket deleted) when the pool cannot grow.
  bool AddNew(TBucket* bucket);

 private:
  std::vector<TBucket*> m_vecFree;
  TSpinFlag m_Spin;
};

extern TBucketPool<TRegisterSmallBucket>& g_SmallBucketPool;
extern TBucketPool<TRegisterSortedBucket>& g_SortedBucketPool;

TRegisterSmallBucket* TakeSmallBucket();
TRegisterSortedBucket* TakeSortedBucket();
void ReturnSmallBucket(TRegisterSmallBucket* bucket);
void ReturnSortedBucket(TRegisterSortedBucket* bucket);
void DeleteSortedBucket(TRegisterSortedBucket* bucket);

// The buckets a walk over many slots gives back, handed to their pools a
// batch at a time (the rest when it ends). A walk on one of several threads
// holds larger batches: the pools' lock, taken every 256 buckets by each of
// the threads, cost more than the walk. Without memory for its batch a kind
// goes back a bucket at a time.
class TBucketReturns {
 public:
  static constexpr size_t BATCH = 256;

  explicit TBucketReturns(size_t batch = BATCH);
  ~TBucketReturns() { Flush(); }
  TBucketReturns(const TBucketReturns&) = delete;
  TBucketReturns& operator=(const TBucketReturns&) = delete;

  void Add(TRegisterSmallBucket* bucket) { Hold(m_vSmall, bucket); }
  void Add(TRegisterSortedBucket* bucket) { Hold(m_vSorted, bucket); }
  void Flush();

 private:
  // Within the capacity reserved at the start: never allocates.
  template <class TBucket>
  void Hold(std::vector<TBucket*>& held, TBucket* bucket) {
    if (held.capacity() == 0) return ReturnAlone(bucket);
    held.push_back(bucket);
    if (held.size() == held.capacity()) Flush();
  }
  static void ReturnAlone(TRegisterSmallBucket* bucket);
  static void ReturnAlone(TRegisterSortedBucket* bucket);

  std::vector<TRegisterSmallBucket*> m_vSmall;
  std::vector<TRegisterSortedBucket*> m_vSorted;
};

// Start-up threads that fill the two pools in the background, so that the
// first searches do not pay for making buckets. Each returns at once and
// starts its thread only the first time it is called in the process.
void StartSmallBucketPoolPrefill();
void StartSortedBucketPoolPrefill();
// The program's end: stops the pre-fill threads and waits for them; the
// pools keep what was made. Later starts start nothing. The process's end
// does the same for a program that never calls it.
void StopBucketPoolPrefill();
// The pre-fill threads started and not yet joined.
size_t RunningBucketPoolPrefills();
// The room a pool's pre-fill reserves, half of which it fills, for buckets
// of bucketBytes: the pool's limit (less on a machine under 15 GiB and for a
// second instance), and so little that the buckets it makes hold at most a
// sixteenth of the temporary registers' budget. Without that bound the window
// made two million buckets of each kind, 3.3 GB whatever the budget.
size_t BucketPoolPrefillRoom(size_t bucketBytes, uint64_t budgetBytes);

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
  // threshold releases its storage before it goes back to its pool (with
  // returns, among the walk's batch).
  void Free(uint64_t threshold);
  void Free(uint64_t threshold, TBucketReturns& returns);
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
  // subtracted from the given counters. The first is the table's own count
  // of its records, which sizes the walk (without it, as if each slot held
  // one).
  void Clear(bool bKeepArray, TBatchedCount* pCounter1, TBatchedCount* pCounter2, bool bNoRepaint, uint64_t threshold,
             const TClock& clock = SystemClock());
  uint64_t CountRecords() const;
  // Removes the records whose MovesMate <= mateBound and MovesNoMate <=
  // noMateBound, slot by slot from m_nResumeSlot round to it again. A walk
  // that `stopped` (asked every STOP_CHECK_SLOTS slots) ends ends early, and
  // the next one resumes where it ended: a walk over a full table takes
  // seconds, which a stop of the run does not wait for.
  static constexpr uint32_t STOP_CHECK_SLOTS = 4096;
  uint32_t RemoveByBounds(uint16_t mateBound, uint16_t noMateBound, const std::function<bool()>& stopped = {});
  uint32_t RemoveInSlot(uint16_t mateBound, uint16_t noMateBound, uint32_t slotIndex);
  void AddStatistics(TRegisterStatistics& statistics, bool bSubRegister);
  // Writes the records of move count n (the larger of their two counts) in
  // the ".tmpReg" layout, slot by slot under each slot's lock. False as soon
  // as the byte count leaves no room for another record under the limit;
  // throws a text when the file refuses a write (tmpreg_file.cpp).
  bool SaveExact(std::ostream& file, uint64_t limit, uint64_t& bytes, uint16_t n);
  // The same into a buffer of `size` bytes; false when it is used
  // up (tmpreg_file.cpp).
  bool SaveExactToBuffer(uint8_t* buffer, uint64_t size, uint64_t& bytes, uint16_t n);

 private:
  // Walked on several threads where no window is kept alive meanwhile.
  void FreeAllSlots(uint64_t threshold);
  void ReleaseSlotArray();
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

// A walk over every slot of a large table that no window waits on runs on
// several threads: the table of a deep problem holds millions of buckets,
// whose walk on one thread took longer than the end of a many-core search.
// The threads such a walk takes, from the table's slots and the records it
// holds: one for a small or sparse table, or under a window. A thread's start
// costs more than its share of a sparse table: a deep problem's run left two
// sub-registers of 2^19 slots and a few records each, whose walks (a count
// and a clear each) took 1.5-2.5 ms apiece on 16 threads.
unsigned CountSlotWalkThreads(uint32_t slots, uint64_t records);
// Calls walk(range, begin, end) for the ranges [begin, end) that split
// [0, count) into `threads` ranges, each on a thread of its own; the first,
// and any whose thread the system refused, on the caller's.
void WalkSlotRanges(uint32_t count, unsigned threads,
                    const std::function<void(unsigned range, uint32_t begin, uint32_t end)>& walk);

// g_RecordPool: the chunk allocator behind the record storage of the sorted
// register buckets.
//
// A sorted bucket holds 16 * 2^k records, so its storage is a power-of-two
// number of units of 1088 bytes (16 records of 68 bytes). The pool carves such
// blocks out of chunks of 128 units and keeps its chunks for reuse, so the
// steady growing and shrinking of buckets does not reach malloc. Each chunk
// has a class: an upper bound c on its longest free run (c + 1 units), or -1
// when it is full; allocations look only at classes that may hold the run
// asked for and lower a class when a search on the chunk fails.
//
// A chunk whose last block is given back leaves the chunks that serve blocks
// for the spare chunks, which an allocation takes before it makes a new
// chunk. The spare list is bounded: a chunk that finds it full takes the
// place of its last entry, and that chunk goes back to the system. Only a
// chunk without a block in use ever leaves: no record in use is freed.
constexpr size_t RECORD_UNIT_BYTES = 1088;  // 16 records
constexpr int CHUNK_UNITS = 128;
constexpr size_t MAX_SPARE_CHUNKS = 1024;

struct TRecordChunk {
  uint8_t m_Units[CHUNK_UNITS * RECORD_UNIT_BYTES];
  uint64_t m_aUsedBits[2];  // bit k of word 0 is unit k, of word 1 unit 64 + k
  uint64_t m_nFreeUnits;
};
static_assert(sizeof(TRecordChunk) == 139288);

struct TRecordPoolStatistics {
  uint64_t m_nChunks;
  uint64_t m_nSpareChunks;
  uint64_t m_nTotalUnits;
  uint64_t m_nFreeUnits;

  // The allocator report that the register statistics end with.
  std::string ToText() const;
};

class TRecordPool {
 public:
  explicit TRecordPool(size_t spareLimit = MAX_SPARE_CHUNKS) : m_nSpareLimit(spareLimit) {}
  // The chunks and the spare chunks go with the pool (blocks from malloc stay
  // their owners').
  ~TRecordPool();
  TRecordPool(const TRecordPool&) = delete;
  TRecordPool& operator=(const TRecordPool&) = delete;

  // A block of size bytes: from a chunk when size is a whole number of units
  // up to 128, else from malloc. Null only when malloc fails.
  void* Allocate(size_t size);
  // Gives a block back; true when it lay in a chunk, false when it went to
  // free (or was kept because the program is closing).
  bool Free(void* mem, size_t size);
  // Takes the chunk that starts at the address out of the chunks that serve
  // blocks, into the spare chunks. False, and nothing changes, when no chunk
  // of the pool starts there or the chunk still holds a block in use.
  bool EraseChunk(const void* chunk);
  TRecordPoolStatistics GetStatistics();

 private:
  struct TRun {
    int m_nStart;
    int m_nLength;
  };

  void* AllocateFromChunks(int units);
  bool AddNewChunk();
  void AddChunk(TRecordChunk* chunk);
  // Under the spin byte; the chunk given back to the system is left in
  // `deleted` for the caller to free once the spin byte is released.
  bool EraseChunkLocked(std::map<uintptr_t, int>::iterator entry, TRecordChunk*& deleted);
  void DeleteChunk(TRecordChunk* chunk);
  void SetClass(TRecordChunk* chunk, int oldClass, int newClass);
  void MarkUnits(TRecordChunk* chunk, int start, int units, bool used);
  static TRun FindFreeRun(const TRecordChunk& chunk, int units);
  static int LongestFreeRun(const TRecordChunk& chunk);
  static int FreeRunContaining(const TRecordChunk& chunk, int unit);

  std::map<uintptr_t, int> m_mapChunkClass;  // chunk address -> class
  std::array<std::unordered_set<TRecordChunk*>, CHUNK_UNITS> m_aClassChunks;
  uint64_t m_nFreeUnits = 0;
  std::vector<TRecordChunk*> m_vSpareChunks;  // whole free chunks out of the map
  const size_t m_nSpareLimit;
  TSpinFlag m_Spin;       // guards everything above
  TSpinFlag m_ChunkSpin;  // held while a chunk is created or deleted
};

// Lives for the whole process; it is never torn down, so storage given back
// by static destructors at exit still finds its chunk.
extern TRecordPool& g_RecordPool;

// Set by the main window's close once the engine threads have ended: from
// then on storage that lies in no chunk is no longer handed to free.
extern std::atomic<bool> g_bProgramClosing;

// Storage for n register records. Throws std::bad_alloc when no memory can be
// had and std::length_error when n * 68 bytes do not fit 64 bits.
void* AllocateRegisterRecords(size_t n);
// Gives back storage that AllocateRegisterRecords(n) returned.
void FreeRegisterRecords(void* storage, size_t n);

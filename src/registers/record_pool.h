#pragma once
// g_RecordPool: the chunk allocator behind the record storage of the sorted
// register buckets.
//
// A sorted bucket holds 16 * 2^k records, so its storage is a power-of-two
// number of units of 1088 bytes (16 records of 68 bytes). The pool carves such
// blocks out of chunks of 128 units and keeps every chunk for reuse, so the
// steady growing and shrinking of buckets does not reach malloc. Each chunk
// has a class: an upper bound c on its longest free run (c + 1 units), or -1
// when it is full; allocations look only at classes that may hold the run
// asked for and lower a class when a search on the chunk fails.
//
// Chunks whose units are all free stay in the pool; no chunk is given back to
// the system while the program runs.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>

#include "platform/spin_flag.h"

constexpr size_t RECORD_UNIT_BYTES = 1088;  // 16 records
constexpr int CHUNK_UNITS = 128;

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
  TRecordPool() = default;
  // The chunks go with the pool (blocks from malloc stay their owners').
  ~TRecordPool();
  TRecordPool(const TRecordPool&) = delete;
  TRecordPool& operator=(const TRecordPool&) = delete;

  // A block of size bytes: from a chunk when size is a whole number of units
  // up to 128, else from malloc. Null only when malloc fails.
  void* Allocate(size_t size);
  // Gives a block back; true when it lay in a chunk, false when it went to
  // free (or was kept because the program is closing).
  bool Free(void* mem, size_t size);
  TRecordPoolStatistics GetStatistics();

 private:
  struct TRun {
    int m_nStart;
    int m_nLength;
  };

  void* AllocateFromChunks(int units);
  bool AddNewChunk();
  void SetClass(TRecordChunk* chunk, int oldClass, int newClass);
  void MarkUnits(TRecordChunk* chunk, int start, int units, bool used);
  static TRun FindFreeRun(const TRecordChunk& chunk, int units);
  static int LongestFreeRun(const TRecordChunk& chunk);
  static int FreeRunContaining(const TRecordChunk& chunk, int unit);

  std::map<uintptr_t, int> m_mapChunkClass;  // chunk address -> class
  std::array<std::unordered_set<TRecordChunk*>, CHUNK_UNITS> m_aClassChunks;
  uint64_t m_nFreeUnits = 0;
  TSpinFlag m_Spin;       // guards everything above
  TSpinFlag m_ChunkSpin;  // held while a chunk is created
};

// Lives for the whole process; it is never torn down, so storage given back
// by static destructors at exit still finds its chunk.
extern TRecordPool& g_RecordPool;

// Set by the main window once it accepts closing: from then on storage that
// lies in no chunk is no longer handed to free.
extern std::atomic<bool> g_bProgramClosing;

// Storage for n register records. Throws std::bad_alloc when no memory can be
// had and std::length_error when n * 68 bytes do not fit 64 bits.
void* AllocateRegisterRecords(size_t n);
// Gives back storage that AllocateRegisterRecords(n) returned.
void FreeRegisterRecords(void* storage, size_t n);

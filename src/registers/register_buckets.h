#pragma once
// The two kinds of bucket a register slot points to, and the process-wide
// pools that recycle them.
//
// A slot starts with a small bucket of eight records kept in insertion order;
// at the ninth distinct board it turns into a sorted bucket, an array ordered
// by CompareBoards and searched by halving. Buckets given back go to a pool
// (a sorted one keeps its storage), so steady-state inserts allocate nothing.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/spin_flag.h"
#include "registers/register_record.h"

struct TRegisterSmallBucket {
  static constexpr size_t CAPACITY = 8;

  TRegisterRecord m_aRecords[CAPACITY];
  uint64_t m_nCount;  // records in use at the front

  uint64_t GetCount() const { return m_nCount; }
  TRegisterRecord* RecordAt(size_t index) { return &m_aRecords[index]; }
  // The first record with this board, or null.
  TRegisterRecord* Find(const TFigureCode* board);
  void ResetForPool() { m_nCount = 0; }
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
  void ResetForPool() { m_nLength = 0; }

 private:
  TRegisterRecord* LowerBound(const TFigureCode* board) const;
  TRegisterRecord* InsertAt(uint64_t index, const TRegisterRecord& record);
};

// A free list of buckets shared by all registers, guarded by its own spin flag.
template <class TBucket>
class TBucketPool {
 public:
  static constexpr size_t LIMIT = 4194304;

  // A pooled bucket, or a new empty one. Throws std::bad_alloc.
  TBucket* Take();
  // Resets the bucket and keeps it, or deletes it when the pool is full.
  void Return(TBucket* bucket);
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

// Start-up threads that fill the two pools in the background, so that the
// first searches do not pay for making buckets. Each returns at once; the
// threads are stopped and joined at exit.
void StartSmallBucketPoolPrefill();
void StartSortedBucketPoolPrefill();

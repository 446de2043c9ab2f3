/*
 * Searches, grows and recycles the buckets behind register slots. In a sorted bucket the binary
 * search that looks a board up also gives its insertion place, which keeps the order intact.
 * Returned buckets are emptied and put on a free list, from which Take hands out the latest. Each
 * pool's spin flag guards only that list, so callers must keep other threads off a bucket being
 * changed.
 */
#include "registers/register_buckets.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "registers/lock_guards.h"
#include "registers/record_pool.h"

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
  return std::lower_bound(Begin(), End(), board, [](const TRegisterRecord& record, const TFigureCode* key) {
    return CompareBoards(record.m_Board, key) < 0;
  });
}

TRegisterRecord* TRegisterSortedBucket::Find(const TFigureCode* board) const {
  TRegisterRecord* found = LowerBound(board);
  // End() is tested first because a board above all others yields a place with no record.
  return found != End() && BoardsEqual(found->m_Board, board) ? found : End();
}

TRegisterRecord* TRegisterSortedBucket::InsertAt(uint64_t index, const TRegisterRecord& record) {
  if (m_nLength == m_nCapacity) {
    // A full bucket of 16 grows to 32; with capacity 0 doubling gives 0, so length + 1 makes it 1.
    const uint64_t capacity = std::max(2 * m_nCapacity, m_nLength + 1);
    // Allocating before anything changes leaves the bucket intact if this throws.
    auto* storage = static_cast<TRegisterRecord*>(AllocateRegisterRecords(capacity));
    std::copy(Begin(), Begin() + index, storage);
    storage[index] = record;
    std::copy(Begin() + index, End(), storage + index + 1);
    if (m_pStorage) FreeRegisterRecords(m_pStorage, m_nCapacity);
    m_pStorage = storage;
    m_nCapacity = capacity;
  } else {
    // The ranges overlap, so copying runs from the back; a forward copy would overwrite records
    // not yet moved.
    std::copy_backward(Begin() + index, End(), End() + 1);
    m_pStorage[index] = record;
  }
  ++m_nLength;
  return m_pStorage + index;
}

std::pair<TRegisterRecord*, bool> TRegisterSortedBucket::Insert(const TRegisterRecord& record) {
  TRegisterRecord* place = LowerBound(record.m_Board);
  if (place != End() && BoardsEqual(place->m_Board, record.m_Board)) return {place, false};
  // The place is passed as an index because growing replaces the storage it points into.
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

// The capacity must be at least m_nLength, since all records are copied.
void TRegisterSortedBucket::Reallocate(uint64_t capacity) {
  auto* storage = static_cast<TRegisterRecord*>(AllocateRegisterRecords(capacity));
  std::copy(Begin(), End(), storage);
  ReleaseStorage();
  m_pStorage = storage;
  m_nCapacity = capacity;
}

void TRegisterSortedBucket::ReleaseStorage() {
  // The block goes back with the capacity it was allocated with, so m_nCapacity is cleared only
  // afterwards.
  if (m_pStorage) FreeRegisterRecords(m_pStorage, m_nCapacity);
  m_pStorage = nullptr;
  m_nCapacity = 0;
}

namespace {

// These overloads let the pool template delete either kind; a sorted bucket must also give up its
// storage.
void DeleteBucket(TRegisterSmallBucket* bucket) { delete bucket; }
void DeleteBucket(TRegisterSortedBucket* bucket) { DeleteSortedBucket(bucket); }

}  // namespace

template <class TBucket>
TBucket* TBucketPool<TBucket>::Take() {
  {
    TSpinFlagGuard lock(m_Spin);
    if (!m_vecFree.empty()) {
      TBucket* bucket = m_vecFree.back();
      m_vecFree.pop_back();
      return bucket;
    }
  }
  // Runs after the lock is released; the braces zero the count, or the storage pointer, length and
  // capacity.
  return new TBucket{};
}

template <class TBucket>
void TBucketPool<TBucket>::Return(TBucket* bucket) {
  // Resetting comes before the push, after which another thread may take the bucket.
  bucket->ResetForPool();
  {
    TSpinFlagGuard lock(m_Spin);
    try {
      if (m_vecFree.size() < LIMIT) {
        m_vecFree.push_back(bucket);
        return;
      }
    } catch (const std::bad_alloc&) {
    }
  }
  // Reached when the list holds LIMIT buckets or could not grow.
  DeleteBucket(bucket);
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
    // Catching std::exception also covers the length_error of an oversized count.
    return false;
  }
}

template <class TBucket>
size_t TBucketPool<TBucket>::ReservedCapacity() {
  TSpinFlagGuard lock(m_Spin);
  return m_vecFree.capacity();
}

// Ownership passes to the pool either way. Unlike Return, this neither resets the bucket nor
// checks LIMIT.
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

void DeleteSortedBucket(TRegisterSortedBucket* bucket) {
  // The bucket has no destructor to free its records, so this must precede the delete.
  bucket->ReleaseStorage();
  delete bucket;
}

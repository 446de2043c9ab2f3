// Start-up threads that fill the bucket pools of the registers.
#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "app/single_instance.h"
#include "registers/record_pool.h"
#include "registers/register_buckets.h"
#include "registers/small_utilities.h"

namespace {

constexpr size_t SMALL_MACHINE_TARGET = 0x80000;
constexpr uint64_t LARGE_MACHINE_MEMORY = 0x3C0000000ull;  // 15 GiB

// The pre-fill threads; stopped and joined when the process ends.
class TPrefillThreads {
 public:
  ~TPrefillThreads() {
    m_bStop.store(true);
    for (std::thread& thread : m_vecThreads)
      if (thread.joinable()) thread.join();
  }
  template <class TBody>
  void Start(TBody body) {
    try {
      m_vecThreads.emplace_back(body, std::cref(m_bStop));
    } catch (const std::exception&) {
      // The pools then fill on demand.
    }
  }

 private:
  std::atomic<bool> m_bStop{false};
  std::vector<std::thread> m_vecThreads;
};

TPrefillThreads g_PrefillThreads;

size_t PrefillTarget() {
  size_t target = TBucketPool<TRegisterSmallBucket>::LIMIT;
  if (target >= 0x400000 && (g_bSecondInstance.load() || GetTotalPhysicalMemory() < LARGE_MACHINE_MEMORY))
    target = SMALL_MACHINE_TARGET;
  return target;
}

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
    for (size_t i = 0; i < half && !stop.load(std::memory_order_relaxed); ++i)
      while (pool.Size() <= i)
        if (!pool.AddNew(MakePrefilledBucket(static_cast<TBucket*>(nullptr)))) return;
  } catch (const std::bad_alloc&) {
    // Out of memory: the pool keeps what it has.
  }
}

template <class TBucket>
void StartPrefill(TBucketPool<TBucket>& pool) {
  const size_t target = PrefillTarget();
  if (pool.ReservedCapacity() < target) pool.Reserve(target);
  g_PrefillThreads.Start([&pool](const std::atomic<bool>& stop) { FillPool(pool, stop); });
}

}  // namespace

void StartSmallBucketPoolPrefill() { StartPrefill(g_SmallBucketPool); }
void StartSortedBucketPoolPrefill() { StartPrefill(g_SortedBucketPool); }

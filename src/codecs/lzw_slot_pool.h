#pragma once
// The decode slots of a random-access LZW buffer: each reader decodes in a
// slot of its own (dictionary and block). A shared buffer hands out its F
// slots under a lock and makes a reader wait while all are taken; a buffer
// used by one thread has its single slot without any locking.

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

namespace RandomAccessLZWBuffer {

struct TNoLock {
  void lock() {}
  void unlock() {}
};

template <typename TSlot, unsigned F, bool Shared>
class TSlotPool;

template <typename TSlot, unsigned F>
class TSlotPool<TSlot, F, true> {
 public:
  TSlotPool() : m_slots(std::make_unique<TSlot[]>(F)) {}

  size_t Acquire() {
    std::unique_lock lock(m_lock);
    size_t slot = 0;
    m_freed.wait(lock, [&] {
      for (slot = 0; slot < F; ++slot)
        if (!m_busy[slot]) return true;
      return false;
    });
    m_busy[slot] = true;
    return slot;
  }

  void Release(size_t slot) {
    {
      std::lock_guard lock(m_lock);
      m_busy[slot] = false;
    }
    m_freed.notify_one();
  }

  TSlot& operator[](size_t slot) { return m_slots[slot]; }

 private:
  std::unique_ptr<TSlot[]> m_slots;
  std::array<bool, F> m_busy{};
  std::mutex m_lock;
  std::condition_variable m_freed;
};

template <typename TSlot>
class TSlotPool<TSlot, 1, false> {
 public:
  TSlotPool() : m_slot(std::make_unique<TSlot>()) {}
  size_t Acquire() { return 0; }
  void Release(size_t) {}
  TSlot& operator[](size_t) { return *m_slot; }

 private:
  std::unique_ptr<TSlot> m_slot;
};

// A slot taken for one decode and given back at the end of the scope.
template <typename TPool>
class TSlotLease {
 public:
  explicit TSlotLease(TPool& pool) : m_pool(pool), m_slot(pool.Acquire()) {}
  ~TSlotLease() { m_pool.Release(m_slot); }
  TSlotLease(const TSlotLease&) = delete;
  TSlotLease& operator=(const TSlotLease&) = delete;

  auto& operator*() { return m_pool[m_slot]; }
  auto* operator->() { return &m_pool[m_slot]; }

 private:
  TPool& m_pool;
  size_t m_slot;
};

}  // namespace RandomAccessLZWBuffer

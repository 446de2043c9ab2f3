#pragma once
// One-byte spin locks for short critical regions (the solving state of a
// problem, small pools, the lock byte of a hash slot). A byte is 0 while free
// and 1 while held. Taking it spins on an atomic exchange, yielding the
// processor between attempts; the acquire/release pair orders the data the
// lock guards.

#include <atomic>
#include <cstdint>
#include <thread>

using TSpinByte = std::atomic<uint8_t>;

inline bool TryLockSpinByte(TSpinByte& byte) noexcept {
  return byte.exchange(1, std::memory_order_acquire) == 0;
}

inline void LockSpinByte(TSpinByte& byte) noexcept {
  while (!TryLockSpinByte(byte)) std::this_thread::yield();
}

inline void UnlockSpinByte(TSpinByte& byte) noexcept { byte.store(0, std::memory_order_release); }

class TSpinFlag {
 public:
  TSpinFlag() = default;
  TSpinFlag(const TSpinFlag&) = delete;
  TSpinFlag& operator=(const TSpinFlag&) = delete;

  void Lock() noexcept { LockSpinByte(m_Byte); }
  void Unlock() noexcept { UnlockSpinByte(m_Byte); }
  bool TryLock() noexcept { return TryLockSpinByte(m_Byte); }

  // Lockable, for std::lock_guard and friends.
  void lock() noexcept { Lock(); }
  void unlock() noexcept { Unlock(); }
  bool try_lock() noexcept { return TryLock(); }

 private:
  TSpinByte m_Byte{0};
};

static_assert(sizeof(TSpinFlag) == 1, "TSpinFlag is one byte in the records that hold it");

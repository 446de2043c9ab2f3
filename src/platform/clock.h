#pragma once
// Monotonic time in milliseconds. Time-outs, auto-save periods and progress
// intervals are measured on this tick count, which never jumps when the wall
// clock is changed. Code whose behaviour depends on elapsed time takes a
// TClock so that tests can drive time by hand with TManualClock.

#include <atomic>
#include <cstdint>

// Milliseconds since an arbitrary fixed point (the system's boot on Linux).
uint64_t GetTickCountMs();

class TClock {
 public:
  virtual ~TClock() = default;
  virtual uint64_t NowMs() const = 0;
};

// The real monotonic clock.
class TSteadyClock final : public TClock {
 public:
  uint64_t NowMs() const override { return GetTickCountMs(); }
};

// The process-wide steady clock, for callers that are given no other.
const TClock& SystemClock();

// A clock that moves only when told to; safe to read from several threads.
class TManualClock final : public TClock {
 public:
  explicit TManualClock(uint64_t startMs = 0) : m_nNowMs(startMs) {}
  uint64_t NowMs() const override { return m_nNowMs.load(std::memory_order_relaxed); }
  void SetMs(uint64_t nowMs) { m_nNowMs.store(nowMs, std::memory_order_relaxed); }
  void AdvanceMs(uint64_t deltaMs) { m_nNowMs.fetch_add(deltaMs, std::memory_order_relaxed); }

 private:
  std::atomic<uint64_t> m_nNowMs;
};

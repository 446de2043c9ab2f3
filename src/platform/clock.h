#pragma once
// Monotonic time in milliseconds. Time-outs, auto-save periods and progress
// intervals are measured on this tick count, which never jumps when the wall
// clock is changed. Code whose behaviour depends on elapsed time takes a
// TClock so that tests can drive time by hand with TManualClock.

#include <atomic>
#include <cstdint>
#include <ctime>

// Milliseconds since an arbitrary fixed point (the system's boot on Linux).
uint64_t GetTickCountMs();

class TClock {
 public:
  virtual ~TClock() = default;
  virtual uint64_t NowMs() const = 0;
  // Sleeps on this clock: the real clocks sleep the thread, a manual clock
  // only moves on, so a wait in a test takes no real time.
  virtual void Sleep(uint32_t milliseconds) const;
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
  void Sleep(uint32_t milliseconds) const override {
    m_nNowMs.fetch_add(milliseconds, std::memory_order_relaxed);
  }

 private:
  mutable std::atomic<uint64_t> m_nNowMs;
};

// Calendar time in seconds since the epoch, for texts that show the date and
// time (log lines, file names). Kept apart from TClock: the wall clock may
// jump, so nothing measures elapsed time with it.
class TWallClock {
 public:
  virtual ~TWallClock() = default;
  virtual std::time_t NowSeconds() const = 0;
};

class TSystemWallClock final : public TWallClock {
 public:
  std::time_t NowSeconds() const override { return std::time(nullptr); }
};

const TWallClock& SystemWallClock();

// A wall clock that shows a fixed time until told otherwise.
class TManualWallClock final : public TWallClock {
 public:
  explicit TManualWallClock(std::time_t now = 0) : m_Now(now) {}
  std::time_t NowSeconds() const override { return m_Now.load(std::memory_order_relaxed); }
  void SetSeconds(std::time_t now) { m_Now.store(now, std::memory_order_relaxed); }

 private:
  std::atomic<std::time_t> m_Now;
};

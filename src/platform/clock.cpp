/*
 * Backs the clock interfaces with the system's clocks; each shared instance is built on first use,
 * once even when several threads race for it.
 */
#include "platform/clock.h"

#include <chrono>

#include "platform/thread.h"

uint64_t GetTickCountMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TClock::Sleep(uint32_t milliseconds) const { SleepMs(milliseconds); }

const TClock& SystemClock() {
  static const TSteadyClock clock;
  return clock;
}

const TWallClock& SystemWallClock() {
  static const TSystemWallClock clock;
  return clock;
}

#include "platform/clock.h"

#include <chrono>

uint64_t GetTickCountMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const TClock& SystemClock() {
  static const TSteadyClock clock;
  return clock;
}

const TWallClock& SystemWallClock() {
  static const TSystemWallClock clock;
  return clock;
}

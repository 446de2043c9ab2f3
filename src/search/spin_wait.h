#pragma once
// Waiting for another thread by polling: the first rounds give up the time
// slice, later rounds sleep a millisecond, so that many waiting threads on
// few cores leave the processors to the threads they wait for.

#include <cstdint>

#include "platform/thread.h"

class TSpinWait {
 public:
  void Pause() {
    if (m_nRounds < YIELDS_BEFORE_SLEEP) {
      ++m_nRounds;
      YieldThread();
    } else {
      SleepMs(1);
    }
  }

 private:
  static constexpr uint32_t YIELDS_BEFORE_SLEEP = 64;
  uint32_t m_nRounds = 0;
};

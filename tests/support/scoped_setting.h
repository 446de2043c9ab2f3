#pragma once
// A global setting set for one test and restored at its end, and the
// processor counts of one test.

#include <atomic>

#include "platform/system.h"

template <class T, class V>
class TScopedSetting {
 public:
  TScopedSetting(std::atomic<T>& setting, V value) : m_Setting(setting), m_Saved(setting.exchange(T(value))) {}
  ~TScopedSetting() { m_Setting = m_Saved; }
  TScopedSetting(const TScopedSetting&) = delete;
  TScopedSetting& operator=(const TScopedSetting&) = delete;

 private:
  std::atomic<T>& m_Setting;
  T m_Saved;
};

// The machine the test needs, whatever the one it runs on (its cores, its
// affinity mask): GetProcessorCount answers these counts while this lives.
class TScopedProcessorCounts {
 public:
  TScopedProcessorCounts(uint64_t logical, uint64_t cores) : m_Saved(SetProcessorCountsForTests({logical, cores})) {}
  ~TScopedProcessorCounts() { SetProcessorCountsForTests(m_Saved); }
  TScopedProcessorCounts(const TScopedProcessorCounts&) = delete;
  TScopedProcessorCounts& operator=(const TScopedProcessorCounts&) = delete;

 private:
  TProcessorCounts m_Saved;
};

#pragma once
// A global setting set for one test and restored at its end, every setting
// of one test, and the processor counts of one test.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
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

// What a test may set and must give back: every key of the settings file,
// the budgets derived from them, what the window's dialogs, its start-up and
// its thread choice keep, the console's run limits, the folders the program
// writes to and the environment.
struct TTestSettings {
  struct TValue {
    std::string_view m_Name;
    std::string m_sValue;
    bool operator==(const TValue&) const = default;
  };
  TSettingsRecord m_Keys;
  std::vector<TValue> m_vOthers;
  std::map<std::string, std::string> m_mapEnvironment;
  bool operator==(const TTestSettings&) const = default;

  static TTestSettings Current();
  void Restore() const;
  // Each value that differs in later, as "name: before -> after".
  std::vector<std::string> ChangesTo(const TTestSettings& later) const;
};

// Every setting as the test found it comes back at its end, whatever the
// test or the code under test changed.
class TScopedSettings {
 public:
  TScopedSettings() : m_Saved(TTestSettings::Current()) {}
  ~TScopedSettings() { m_Saved.Restore(); }
  TScopedSettings(const TScopedSettings&) = delete;
  TScopedSettings& operator=(const TScopedSettings&) = delete;

 private:
  TTestSettings m_Saved;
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

#pragma once
// A global setting changed for one test and given back at its end.

#include <atomic>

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

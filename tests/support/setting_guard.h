#pragma once
// A global setting held at a value for the life of the guard, then given back.

#include <atomic>

template <class T>
class TSettingGuard {
 public:
  TSettingGuard(std::atomic<T>& setting, T value) : m_Setting(setting), m_Saved(setting.exchange(value)) {}
  ~TSettingGuard() { m_Setting = m_Saved; }
  TSettingGuard(const TSettingGuard&) = delete;
  TSettingGuard& operator=(const TSettingGuard&) = delete;

 private:
  std::atomic<T>& m_Setting;
  const T m_Saved;
};

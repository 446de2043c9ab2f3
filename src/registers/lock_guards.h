#pragma once
// Small scoped helpers of the register locks.

#include <cstdint>

#include "platform/spin_flag.h"

// Holds a TSpinFlag; Release gives it back early, once.
class TSpinFlagGuard {
 public:
  explicit TSpinFlagGuard(TSpinFlag& flag) : m_Flag(flag) { m_Flag.Lock(); }
  ~TSpinFlagGuard() { Release(); }
  TSpinFlagGuard(const TSpinFlagGuard&) = delete;
  TSpinFlagGuard& operator=(const TSpinFlagGuard&) = delete;

  void Release() {
    if (m_bReleased) return;
    m_Flag.Unlock();
    m_bReleased = true;
  }

 private:
  TSpinFlag& m_Flag;
  bool m_bReleased = false;
};

// Stores a value into a byte for the length of a scope and puts the old
// value back when the scope ends.
class TScopedByteSetter {
 public:
  TScopedByteSetter(uint8_t& byte, uint8_t value) : m_Byte(byte), m_nSaved(byte) { m_Byte = value; }
  ~TScopedByteSetter() { m_Byte = m_nSaved; }
  TScopedByteSetter(const TScopedByteSetter&) = delete;
  TScopedByteSetter& operator=(const TScopedByteSetter&) = delete;

 private:
  uint8_t& m_Byte;
  uint8_t m_nSaved;
};

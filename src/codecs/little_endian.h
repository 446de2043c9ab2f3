#pragma once
// Little-endian field access for the packed file formats. Every multi-byte
// field of the containers and the packed buffers is stored least significant
// byte first, whatever the machine.

#include <cstddef>
#include <cstdint>

template <typename T, size_t Bytes = sizeof(T)>
inline T ReadLE(const uint8_t* p) {
  T value = 0;
  for (size_t i = 0; i < Bytes; ++i) value |= T(p[i]) << (8 * i);
  return value;
}

template <typename T, size_t Bytes = sizeof(T)>
inline void WriteLE(uint8_t* p, T value) {
  for (size_t i = 0; i < Bytes; ++i) p[i] = uint8_t(value >> (8 * i));
}

#pragma once
// The encoder's lookup from (prefix code, next element) to the code of that
// string: an open-addressing hash table with room for four times the
// dictionary's strings, so probes stay short.

#include <array>
#include <cstdint>

namespace RandomAccessLZWBuffer {

template <uint32_t M>
class TLZWStringIndex {
  static constexpr uint32_t SLOT_BITS = M == 2048 ? 13 : 14;
  static constexpr uint32_t SLOTS = 1u << SLOT_BITS;
  static constexpr uint32_t EMPTY = 0xFFFFFFFF;

 public:
  static constexpr int NOT_FOUND = -1;

  TLZWStringIndex() { Clear(); }

  void Clear() { m_keys.fill(EMPTY); }

  int Find(uint16_t prefix, uint16_t element) const {
    const uint32_t key = Key(prefix, element);
    for (uint32_t slot = Hash(key);; slot = (slot + 1) & (SLOTS - 1)) {
      if (m_keys[slot] == key) return m_codes[slot];
      if (m_keys[slot] == EMPTY) return NOT_FOUND;
    }
  }

  void Insert(uint16_t prefix, uint16_t element, uint32_t code) {
    uint32_t slot = Hash(Key(prefix, element));
    while (m_keys[slot] != EMPTY) slot = (slot + 1) & (SLOTS - 1);
    m_keys[slot] = Key(prefix, element);
    m_codes[slot] = uint16_t(code);
  }

 private:
  // The prefix is a code below M or 0xFFFF for none; shifted by one it never
  // makes the empty key.
  static uint32_t Key(uint16_t prefix, uint16_t element) {
    return uint32_t(uint16_t(prefix + 1)) << 16 | element;
  }
  static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> (32 - SLOT_BITS); }

  std::array<uint32_t, SLOTS> m_keys;
  std::array<uint16_t, SLOTS> m_codes;
};

}  // namespace RandomAccessLZWBuffer

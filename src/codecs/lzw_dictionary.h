#pragma once
// The dictionary of the LZW block coder. Every string is an earlier string
// plus one element, so a string is kept as (prefix code, last element) with
// its length and first element; codes are given in the order strings are
// added. The code width grows by one bit whenever the string count reaches a
// power of two.
//
// Adding stops at M strings (2048 for blocks of 8192 entries, 4096 for 16384),
// and at the pool and length limits of the file format, which count each
// string as a record of a small header and its elements. Encoder and decoder
// apply the same limits, so both always agree on the codes and widths.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace RandomAccessLZWBuffer {

template <typename T, uint32_t M>
class TLZWDictionary {
  static_assert(sizeof(T) <= 2 && (M == 2048 || M == 4096));
  static constexpr bool ONE_BYTE = sizeof(T) == 1;
  static constexpr uint32_t RECORD_HEADER = ONE_BYTE ? 3 : 2;
  static constexpr uint32_t POOL_LIMIT = (M == 2048 ? 0x8000 : 0x10000) - RECORD_HEADER;
  static constexpr uint32_t MAX_STRING = ONE_BYTE ? 255 : std::numeric_limits<uint32_t>::max();
  // The value of the runs in the extended dictionary: the unknown marker.
  static constexpr T RUN = std::numeric_limits<T>::max();
  static constexpr uint32_t LONGEST_RUN = 128;

 public:
  static constexpr uint16_t NO_PREFIX = 0xFFFF;
  static constexpr uint32_t MAX_STRINGS = M;
  // The widest code: the width reached once M strings are held.
  static constexpr uint32_t MAX_WIDTH = M == 2048 ? 12 : 13;

  // Plain: every one-element string of 0..255 (one byte) or 0..1023 (two
  // bytes). Extended adds runs of the unknown marker up to 128 long and the
  // small values followed by one marker.
  static TLZWDictionary Initial(bool plain) {
    constexpr uint32_t LARGEST = ONE_BYTE ? 255 : 1023;
    TLZWDictionary d;
    if (plain) {
      d.AddSingles(0, LARGEST);
    } else if constexpr (ONE_BYTE) {
      // In code order: the small values, the rest, then the runs of 255.
      d.AddSmallValues();
      d.AddSingles(21, LARGEST);
      d.AddRuns(d.count - 1);
    } else {
      // 0xFFFF sorts first among two-byte strings, so its runs come first.
      d.AddRuns(d.Add(NO_PREFIX, RUN));
      d.AddSmallValues();
      d.AddSingles(21, LARGEST);
    }
    return d;
  }

  bool CanAdd(uint32_t stringLength) const {
    return count < M && poolLength + stringLength < POOL_LIMIT && stringLength <= MAX_STRING;
  }

  // Adds the string `prefix` + element and returns its code.
  uint32_t Add(uint16_t prefix, T element) {
    const uint32_t code = count;
    m_prefix[code] = prefix;
    m_last[code] = element;
    m_first[code] = prefix == NO_PREFIX ? element : m_first[prefix];
    m_length[code] = prefix == NO_PREFIX ? 1 : m_length[prefix] + 1;
    poolLength += m_length[code] + RECORD_HEADER;
    if (++count == threshold) threshold = 1u << ++width;
    return code;
  }

  // Takes over the strings and state of `other`, copying only what it holds.
  void CopyFrom(const TLZWDictionary& other) {
    count = other.count;
    poolLength = other.poolLength;
    width = other.width;
    threshold = other.threshold;
    std::copy_n(other.m_prefix.begin(), count, m_prefix.begin());
    std::copy_n(other.m_last.begin(), count, m_last.begin());
    std::copy_n(other.m_first.begin(), count, m_first.begin());
    std::copy_n(other.m_length.begin(), count, m_length.begin());
  }

  uint16_t Prefix(uint32_t code) const { return m_prefix[code]; }
  T Last(uint32_t code) const { return m_last[code]; }
  T First(uint32_t code) const { return m_first[code]; }
  uint32_t Length(uint32_t code) const { return m_length[code]; }

  uint32_t count = 0;
  uint32_t poolLength = 0;
  uint32_t width = 0;
  uint32_t threshold = 1;

 private:
  void AddSingles(uint32_t from, uint32_t to) {
    for (uint32_t v = from; v <= to; ++v) Add(NO_PREFIX, T(v));
  }

  // [0], then [v] and [v, marker] for v = 1..20.
  void AddSmallValues() {
    Add(NO_PREFIX, 0);
    for (T v = 1; v <= 20; ++v) Add(uint16_t(Add(NO_PREFIX, v)), RUN);
  }

  // Runs of 2..128 markers, growing the run of one marker coded `single`.
  void AddRuns(uint32_t single) {
    for (uint32_t run = 2, code = single; run <= LONGEST_RUN; ++run)
      code = Add(uint16_t(code), RUN);
  }

  std::array<uint16_t, M> m_prefix;
  std::array<T, M> m_last;
  std::array<T, M> m_first;
  std::array<uint32_t, M> m_length;
};

}  // namespace RandomAccessLZWBuffer

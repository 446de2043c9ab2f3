#pragma once
// The match finder of the LZ4-format encoders: 65536 buckets of earlier input
// positions, keyed by a hash of the four bytes there, oldest first. Buckets
// are trimmed to their newest positions when full and aged as the input
// advances, so memory stays bounded; the search walks a bucket from the
// nearest candidate to the farthest and keeps the first longest match.
//
// The trimming and aging points are part of the output: they decide which
// candidates a search sees, so they must not change for a given variant.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "codecs/lz4_codec.h"

template <TLZ4Variant V>
struct TLZ4MatchParams;

template <>
struct TLZ4MatchParams<TLZ4Variant::Standard> {
  static constexpr size_t MAX_DISTANCE = 0xFFFF;
  static constexpr size_t TRIM_AT = 2048;
  static constexpr size_t KEEP_AFTER_TRIM = 2032;
  static constexpr size_t AGING_PERIOD = 0x10000;
};

template <>
struct TLZ4MatchParams<TLZ4Variant::Extended> {
  static constexpr size_t MAX_DISTANCE = 0xFFFFFF;
  static constexpr size_t TRIM_AT = 4096;
  static constexpr size_t KEEP_AFTER_TRIM = 4064;
  static constexpr size_t AGING_PERIOD = 0x1000000;
};

struct TLZ4Match {
  size_t length = 0;  // 0: none
  size_t distance = 0;
};

template <TLZ4Variant V>
class TLZ4MatchTable {
  using P = TLZ4MatchParams<V>;

 public:
  TLZ4MatchTable(const uint8_t* input, size_t length)
      : m_input(input), m_length(length), m_buckets(BUCKETS) {}

  // Enters every position before `pos` not yet entered, then ages the table
  // when a period has passed since the last aging.
  void Advance(size_t pos) {
    for (; m_inserted < pos; ++m_inserted)
      if (m_length - m_inserted >= LZ4_MIN_MATCH) Insert(m_inserted);
    if (pos - m_lastAging >= P::AGING_PERIOD) {
      Age(pos);
      m_lastAging = pos;
    }
  }

  // The longest match for the bytes at pos (at least four must remain).
  TLZ4Match FindLongest(size_t pos) const {
    const uint32_t head = Read32(pos);
    const std::vector<uint32_t>& bucket = m_buckets[Hash(head)];
    const size_t left = m_length - pos;
    TLZ4Match best;
    // A match reaching the end of the input cannot be beaten.
    for (auto it = bucket.rbegin(); it != bucket.rend() && best.length < left; ++it) {
      const size_t candidate = *it;
      const size_t distance = pos - candidate;
      if (distance > P::MAX_DISTANCE) break;  // older ones are farther still
      if (distance < LZ4_MIN_MATCH || Read32(candidate) != head) continue;
      size_t cap = left;
      if (distance < LZ4_OVERLAP_DISTANCE) cap = std::min(cap, distance);
      // Only a strictly longer match counts, so the nearest of equal ones wins.
      if (cap <= best.length || m_input[candidate + best.length] != m_input[pos + best.length])
        continue;
      const size_t length = CommonPrefix(candidate, pos, cap);
      if (length <= best.length) continue;
      if constexpr (V == TLZ4Variant::Extended)
        if (distance >= LZ4E_LONG_DISTANCE && length < LZ4_LONG_MATCH) continue;
      best = {length, distance};
    }
    return best;
  }

 private:
  static constexpr size_t BUCKETS = 65536;

  static size_t Hash(uint32_t x) { return ((x >> 15) ^ x) & 0xFFFF; }

  uint32_t Read32(size_t pos) const {
    uint32_t x;
    std::memcpy(&x, m_input + pos, sizeof x);
    return x;
  }

  size_t CommonPrefix(size_t a, size_t b, size_t cap) const {
    size_t n = 0;
    for (; n + 8 <= cap; n += 8) {
      uint64_t x, y;
      std::memcpy(&x, m_input + a + n, 8);
      std::memcpy(&y, m_input + b + n, 8);
      if (x != y) {
        if constexpr (std::endian::native == std::endian::little)
          return n + size_t(std::countr_zero(x ^ y)) / 8;
        break;
      }
    }
    while (n < cap && m_input[a + n] == m_input[b + n]) ++n;
    return n;
  }

  void Insert(size_t pos) {
    std::vector<uint32_t>& bucket = m_buckets[Hash(Read32(pos))];
    if (bucket.size() == P::TRIM_AT)
      bucket.erase(bucket.begin(), bucket.end() - P::KEEP_AFTER_TRIM);
    bucket.push_back(uint32_t(pos));
  }

  // Drops every position a whole period or more behind pos.
  void Age(size_t pos) {
    const size_t oldestKept = pos - P::AGING_PERIOD + 1;
    for (std::vector<uint32_t>& bucket : m_buckets) {
      auto firstKept = std::lower_bound(bucket.begin(), bucket.end(), oldestKept);
      bucket.erase(bucket.begin(), firstKept);
    }
  }

  const uint8_t* m_input;
  size_t m_length;
  std::vector<std::vector<uint32_t>> m_buckets;
  size_t m_inserted = 0;
  size_t m_lastAging = 0;
};

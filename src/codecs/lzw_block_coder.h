#pragma once
// The LZW block coder of the random-access buffers, with its dictionary and
// the encoder's lookup of strings. Each block is coded on its own, its
// dictionary starting from the buffer's initial one. Codes are written in the
// width current when they are written, least significant bit first: bit j of
// the stream is bit j % 8 of byte j / 8.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace RandomAccessLZWBuffer {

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

// The encoder's lookup from (prefix code, next element) to the code of that
// string: an open-addressing hash table with room for four times the
// dictionary's strings, so probes stay short.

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

// The coder of one block.

// A working dictionary with the encoder's lookup, both started from the
// initial ones before each block.
template <typename T, uint32_t M>
struct TLZWEncoderState {
  TLZWDictionary<T, M> dictionary;
  TLZWStringIndex<M> index;

  // Makes this the initial state of every block.
  void Start(bool plain) {
    dictionary = TLZWDictionary<T, M>::Initial(plain);
    index.Clear();
    for (uint32_t code = 0; code < dictionary.count; ++code)
      index.Insert(dictionary.Prefix(code), dictionary.Last(code), code);
  }

  void Reset(const TLZWEncoderState& initial) {
    dictionary.CopyFrom(initial.dictionary);
    index = initial.index;
  }
};

class TBitWriter {
 public:
  TBitWriter(uint8_t* out, size_t capacity)
      : m_out(out), m_capacityBits(std::min<uint64_t>(uint64_t(capacity) * 8, 0xFFFFFFFE)) {}

  // Ors the code into the zero-filled output; false when it does not fit.
  bool Put(uint32_t code, uint32_t width) {
    if (m_bits + width > m_capacityBits) return false;
    for (uint64_t bit = m_bits; bit < m_bits + width; bit += 8 - bit % 8) {
      m_out[bit / 8] |= uint8_t(code << (bit % 8));
      code >>= 8 - bit % 8;
    }
    m_bits += width;
    return true;
  }

  size_t Bytes() const { return size_t((m_bits + 7) / 8); }

 private:
  uint8_t* m_out;
  uint64_t m_capacityBits;
  uint64_t m_bits = 0;
};

class TBitReader {
 public:
  TBitReader(const uint8_t* stream, size_t length) : m_stream(stream), m_length(length) {}

  // False when the stream holds fewer than `width` more bits.
  bool Get(uint32_t width, uint32_t& code) {
    if (m_bits + width > uint64_t(m_length) * 8) return false;
    const size_t first = size_t(m_bits / 8);
    const size_t last = size_t((m_bits + width - 1) / 8);
    uint32_t word = 0;
    for (size_t i = first; i <= last; ++i) word |= uint32_t(m_stream[i]) << (8 * (i - first));
    code = (word >> (m_bits % 8)) & ((1u << width) - 1);
    m_bits += width;
    return true;
  }

 private:
  const uint8_t* m_stream;
  size_t m_length;
  uint64_t m_bits = 0;
};

// Encodes n elements into the zero-filled output. Returns the stream length
// in bytes; 0 when the capacity does not suffice, or when an element has no
// one-element string in the initial dictionary (two-byte values of 1024 and
// more), which the format cannot express.
template <typename T, uint32_t M>
size_t EncodeLZWBlock(TLZWEncoderState<T, M>& state, const TLZWEncoderState<T, M>& initial,
                      uint8_t* out, size_t capacity, const T* elements, size_t n) {
  using TDictionary = TLZWDictionary<T, M>;
  if (n == 0) return 0;
  state.Reset(initial);
  TDictionary& dictionary = state.dictionary;
  TBitWriter writer(out, capacity);
  int current = state.index.Find(TDictionary::NO_PREFIX, elements[0]);
  for (size_t i = 1; i < n && current >= 0; ++i) {
    const int longer = state.index.Find(uint16_t(current), elements[i]);
    if (longer >= 0) {
      current = longer;
      continue;
    }
    if (!writer.Put(uint32_t(current), dictionary.width)) return 0;
    if (dictionary.CanAdd(dictionary.Length(uint32_t(current)) + 1))
      state.index.Insert(uint16_t(current), elements[i],
                         dictionary.Add(uint16_t(current), elements[i]));
    current = state.index.Find(TDictionary::NO_PREFIX, elements[i]);
  }
  if (current < 0 || !writer.Put(uint32_t(current), dictionary.width)) return 0;
  return writer.Bytes();
}

// Decodes a block until at least `wanted` elements are out, into `out` with
// room for `room` elements. Returns the number produced (at most `room`), or
// 0 for a damaged stream: a code beyond the dictionary, a string that would
// overrun the room, or a stream that ends too soon.
template <typename T, uint32_t M>
size_t DecodeLZWBlock(TLZWDictionary<T, M>& dictionary, const TLZWDictionary<T, M>& initial,
                      const uint8_t* stream, size_t streamLength, T* out, size_t room,
                      size_t wanted) {
  dictionary.CopyFrom(initial);
  TBitReader reader(stream, streamLength);
  size_t produced = 0;
  auto write = [&](uint32_t code) {
    const uint32_t length = dictionary.Length(code);
    if (length > room - produced) return false;
    for (uint32_t i = length; i-- > 0; code = dictionary.Prefix(code))
      out[produced + i] = dictionary.Last(code);
    produced += length;
    return true;
  };
  uint32_t previous;
  if (!reader.Get(dictionary.width, previous) || previous >= dictionary.count || !write(previous))
    return 0;
  while (produced < wanted) {
    // The encoder added a string after the previous code, which may have
    // widened this one.
    const uint32_t width = dictionary.width + (dictionary.count + 1 == dictionary.threshold);
    uint32_t code;
    if (!reader.Get(width, code) || code > dictionary.count) return 0;
    // A code not yet defined is the string the encoder has just added: the
    // previous one plus its own first element.
    const bool defined = code < dictionary.count;
    const T next = dictionary.First(defined ? code : previous);
    if (dictionary.CanAdd(dictionary.Length(previous) + 1))
      dictionary.Add(uint16_t(previous), next);
    else if (!defined)
      return 0;
    if (!write(code)) return 0;
    previous = code;
  }
  return produced;
}

}  // namespace RandomAccessLZWBuffer

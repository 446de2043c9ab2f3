#pragma once
// The LZW block coder of the random-access buffers. Each block is coded on
// its own, its dictionary starting from the buffer's initial one. Codes are
// written in the width current when they are written, least significant bit
// first: bit j of the stream is bit j % 8 of byte j / 8.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "codecs/lzw_dictionary.h"
#include "codecs/lzw_string_index.h"

namespace RandomAccessLZWBuffer {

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

#include "app/string_utils.h"

#include <vector>

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string ToAlphanum5(const uint8_t* bits, int bitCount) {
  std::string text;
  for (int offset = 0; offset < bitCount; offset += 5) {
    int value = 0;
    // Bits past the count are 0 by contract; not reading them keeps the
    // last group inside the caller's buffer.
    for (int bit = 0; bit < 5 && offset + bit < bitCount; ++bit) {
      int index = offset + bit;
      value |= ((bits[index / 8] >> (index % 8)) & 1) << bit;
    }
    text += static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
  }
  return text;
}

std::string LetterCaseToAlphanum5(std::string_view text) {
  std::vector<uint8_t> bits(text.size() / 8 + 1, 0);
  int count = 0;
  for (char c : text) {
    if (!IsAsciiLetter(c)) continue;
    if (IsAsciiUpper(c)) bits[count / 8] |= static_cast<uint8_t>(1 << (count % 8));
    ++count;
  }
  return ToAlphanum5(bits.data(), count);
}

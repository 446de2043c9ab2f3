#pragma once
// UTF-8 decoding with the standard's rule for broken input: every maximal
// piece of an ill-formed sequence counts as one bad character (what becomes
// U+FFFD), so the text after it is decoded unchanged.

#include <cstddef>
#include <string>
#include <string_view>

struct TUtf8Char {
  char32_t m_CodePoint;  // UTF8_BAD_CHAR when the bytes are ill-formed
  size_t m_nLength;      // bytes taken, at least 1
};

constexpr char32_t UTF8_BAD_CHAR = 0xFFFFFFFF;

// Decodes the character at the start of text (which must not be empty).
TUtf8Char DecodeUtf8Char(std::string_view text);

// The text with every bad character replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t codePoint);

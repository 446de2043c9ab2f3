/*
 * Counts the bytes that std::isalpha accepts, returning the count modulo 256.
 */
#include <algorithm>
#include <cctype>

#include "problems/move_notation.h"

uint8_t CountLetters(std::string_view text) {
  return static_cast<uint8_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
}

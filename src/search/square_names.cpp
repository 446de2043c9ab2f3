/*
 * Converts between square numbers and two-character names, with file and rank counted from zero.
 */
#include "search/square_names.h"

#include "board/figures.h"

int String2Square(std::string_view text) {
  if (text.size() >= 2) {
    // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65), so one range check serves both cases.
    const char letter = static_cast<char>(text[0] | 0x20);  // lower case for letters
    const char digit = text[1];
    if (letter >= 'a' && letter <= 'h' && digit >= '1' && digit <= '8') return MakeSquare(letter - 'a', digit - '1');
  }
  throw std::string("Error in String2Square() ") + std::string(text);
}

std::string Square2String(unsigned square, const char* fallback) {
  // As unsigned, a square of -1 has both bits set and gives the fallback.
  if (square & 0xC0) return fallback ? fallback : "";
  return {static_cast<char>('A' + FileOf(static_cast<int>(square))), static_cast<char>('1' + RankOf(static_cast<int>(square)))};
}

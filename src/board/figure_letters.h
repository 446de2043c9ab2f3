#pragma once
// Figure letters: the English letters of the precalculated data and the
// regression tests, and the letters of both languages that problem texts, move
// notation and sort indications read.

#include <array>
#include <cstdint>

#include "board/figures.h"

namespace figure_letters_detail {

inline constexpr char kLetters[] = "KQRBNP";
inline constexpr TFigureCode kKinds[] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN};

constexpr char ToLower(char letter) { return static_cast<char>(letter - 'A' + 'a'); }

}  // namespace figure_letters_detail

// Letter to figure code: K Q R B N P to the white codes, k q r b n p to the
// black ones, every other byte to 0.
inline constexpr std::array<TFigureCode, 256> g_abLetterToFigure = [] {
  using namespace figure_letters_detail;
  std::array<TFigureCode, 256> codes{};
  for (int i = 0; i < 6; ++i) {
    codes[static_cast<uint8_t>(kLetters[i])] = WHITE | kKinds[i];
    codes[static_cast<uint8_t>(ToLower(kLetters[i]))] = BLACK | kKinds[i];
  }
  return codes;
}();

// Figure code to letter: the lower-case letter of the kind (code & 0x3f) when
// bit 7 is set, else the capital; 'e' or 'E' when the kind is none of the six.
inline constexpr std::array<char, 256> g_abFigureToLetter = [] {
  using namespace figure_letters_detail;
  std::array<char, 256> letters{};
  for (int code = 0; code < 256; ++code) {
    char letter = 'E';
    for (int i = 0; i < 6; ++i)
      if ((code & 0x3F) == kKinds[i]) letter = kLetters[i];
    letters[code] = (code & BLACK) ? ToLower(letter) : letter;
  }
  return letters;
}();

// The figure kind of an English or Polish figure letter, either case:
// K king; P pawn; B or G bishop; R or W rook; Q or H queen; N or S knight.
// Throws the text "Unknown figure letter: " followed by the character (a
// std::string, as the problem-text readers expect) for any other character.
uint8_t FigureLetterToKind(char letter);

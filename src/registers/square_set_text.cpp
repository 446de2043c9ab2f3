#include "registers/square_set_text.h"

#include <cctype>

namespace {

// Length of the separator at the position, 0 when there is none. The
// no-break space comes as UTF-8 or as the single byte of the code page.
size_t SeparatorLength(const std::string& text, size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c == ' ' || c == '\t' || c == ',' || c == 0xA0) return 1;
  if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) return 2;
  return 0;
}

}  // namespace

TSquareSet ParseSetOfSquares(const std::string& text) {
  auto fail = [&]() -> TSquareSet { throw std::string("Error in ParseSetOfSquares: ") + text; };
  TSquareSet squares;
  size_t at = 0;
  while (at < text.size()) {
    if (const size_t separator = SeparatorLength(text, at)) {
      at += separator;
      continue;
    }
    if (at + 1 >= text.size()) return fail();
    const int file = std::tolower(static_cast<unsigned char>(text[at])) - 'a';
    const int rank = text[at + 1] - '1';
    if (file < 0 || file > 7 || rank < 0 || rank > 7) return fail();
    at += 2;
    if (at < text.size() && !SeparatorLength(text, at)) return fail();
    if (!squares.AddUnique(static_cast<TSquare>(MakeSquare(file, rank)))) return fail();
  }
  return squares;
}

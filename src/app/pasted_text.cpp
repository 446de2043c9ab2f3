/*
 * Turns pasted text into pieces or bare moves in one pass from left to right, copying what is kept
 * and leaving the input as it is.
 */
#include "app/pasted_text.h"

#include "app/string_utils.h"

void SplitStringAtAnyOf(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters) {
  pieces.clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (delimiters.find(text[i]) == std::string_view::npos) continue;
    // With ',' as delimiter, "a,,b," gives "a", "" and "b".
    pieces.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  if (start < text.size()) pieces.emplace_back(text.substr(start));
}

std::string StripMoveTextDecorations(std::string_view text) {
  constexpr std::string_view DROPPED = "\r\n!?+x#";
  std::string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (DROPPED.find(c) != std::string_view::npos) continue;
    if (c == '(') {
      size_t close = text.find(')', i);
      // An unclosed bracket drops the rest of the text.
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    // A move number: a digit other than 0 that starts a word, up to and
    // including the first '.' or blank ("0" starts castling).
    if (IsAsciiDigit(c) && c != '0' && (i == 0 || text[i - 1] == ' ')) {
      while (i < text.size() && text[i] != '.' && text[i] != ' ') ++i;
      // The loop's ++i steps over the '.' or blank where the number ended, so "12. e4" leaves "
      // e4".
      continue;
    }
    clean += c;
  }
  return clean;
}

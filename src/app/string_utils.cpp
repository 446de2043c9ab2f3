// Small text helpers: case and trimming of texts, the short names built from
// them, the segments of the description line, and pasted texts.

#include "app/string_utils.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace {

// Gives the character as its whole UTF-8 byte sequence, so that TrimCharacter and RemoveCharacter
// can match a character of several bytes as one unit.
std::string Utf8Of(char32_t character) {
  std::string text;
  AppendUtf8(text, character);
  return text;
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  // Leaves early because substr throws when it starts at npos. Once a non-blank exists, both
  // searches find one and last is not below first: "  a b " gives first 2, last 4 and the three
  // characters "a b".
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string IntToZeroPaddedString(uint32_t value, uint16_t minWidth) {
  std::string text = std::to_string(static_cast<int32_t>(value));
  if (text.size() < minWidth) text.insert(0, minWidth - text.size(), '0');
  return text;
}

std::string ZeroPadToTwo(std::string_view text) {
  std::string padded(text);
  if (padded.size() < 2) padded.insert(0, 2 - padded.size(), '0');
  return padded;
}

std::string GlobalFlagsToHexText(uint32_t flags) {
  // Room enough: 32 bits need at most eight hexadecimal digits, plus the "h" and the closing zero.
  char text[16];
  std::snprintf(text, sizeof text, "%xh", flags);
  return text;
}

std::string TrimCharacter(std::string_view text, char32_t character) {
  const std::string unit = Utf8Of(character);
  while (text.starts_with(unit)) text.remove_prefix(unit.size());
  while (text.ends_with(unit)) text.remove_suffix(unit.size());
  return std::string(text);
}

void RemoveCharacter(std::string& text, char32_t character) {
  const std::string unit = Utf8Of(character);
  // The search resumes at the index of the erased character, since the text behind it has moved
  // down there; neighbouring occurrences are thus found too.
  for (size_t at = text.find(unit); at != std::string::npos; at = text.find(unit, at)) text.erase(at, unit.size());
}

void SplitString(std::string_view text, char separator, std::vector<std::string>& fields) {
  text = text.substr(0, text.find('\0'));
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // For the last piece end is npos, and substr cuts the oversized length to what is left. After
    // a trailing separator start equals the text's size, which substr still accepts, giving the
    // empty last field.
    fields.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

std::string ToAlphanum5(const uint8_t* bits, int bitCount) {
  std::string text;
  for (int offset = 0; offset < bitCount; offset += 5) {
    int value = 0;
    // Bits past the count are 0 by contract; not reading them keeps the
    // last group inside the caller's buffer.
    for (int bit = 0; bit < 5 && offset + bit < bitCount; ++bit) {
      int index = offset + bit;
      // A group may span two bytes: the one at offset 5 takes bits 5 to 7 of byte 0 and bits 0 and
      // 1 of byte 1. Eight set bits give 31 and then 7, so "v7".
      value |= ((bits[index / 8] >> (index % 8)) & 1) << bit;
    }
    text += static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
  }
  return text;
}

std::string LetterCaseToAlphanum5(std::string_view text) {
  // There are never more letters than bytes in the text, so this holds a bit for each; the added
  // byte covers the remainder of the division.
  std::vector<uint8_t> bits(text.size() / 8 + 1, 0);
  int count = 0;
  for (char c : text) {
    if (!IsAsciiLetter(c)) continue;
    if (IsAsciiUpper(c)) bits[count / 8] |= static_cast<uint8_t>(1 << (count % 8));
    // Only letters advance the count: "Nf3 Qd5" has the pattern 1, 0, 1, 0, which is 5 and gives
    // "5".
    ++count;
  }
  return ToAlphanum5(bits.data(), count);
}

// The segments of the description line.
bool TrimSegmentsToText(std::vector<TDescriptionSegment>& segments, std::string_view text, bool bAllowLinks) {
  // The offset in text at which the current segment must begin. It moves only to an end within the
  // text, so the substr below cannot throw.
  size_t start = 0;
  for (auto segment = segments.begin(); segment != segments.end(); ++segment) {
    const size_t end = start + segment->m_wsText.size();
    if (end <= text.size() && text.compare(start, segment->m_wsText.size(), segment->m_wsText) == 0) {
      start = end;
      continue;
    }
    const auto hasLink = [](const TDescriptionSegment& later) { return !later.m_sLink.empty(); };
    // Tested before anything is changed, so that a refusal leaves the segments whole. The link of
    // the departing segment itself does not count, as that segment stays.
    if (!bAllowLinks && std::any_of(segment + 1, segments.end(), hasLink)) return false;
    // With segments "Mate " and "in 3", the text "Mate in" turns the second into "in"; the text
    // "Mate " leaves it in the list with an empty text.
    segment->m_wsText = text.substr(start);
    segments.erase(segment + 1, segments.end());
    return true;
  }
  return true;
}

// Pasted texts: split and cleaned.
void SplitStringAtAnyOf(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters) {
  // Earlier contents are dropped here, whereas SplitString appends to its list.
  pieces.clear();
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (delimiters.find(text[i]) == std::string_view::npos) continue;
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
      // A bracket that is never closed drops the rest of the text.
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    // A move number: a digit other than 0 that starts a word, up to and
    // including the first '.' or blank ("0" starts castling).
    if (IsAsciiDigit(c) && c != '0' && (i == 0 || text[i - 1] == ' ')) {
      while (i < text.size() && text[i] != '.' && text[i] != ' ') ++i;
      // The loop's own ++i steps over the '.' or blank that ended the number, so the blank after
      // "1." stays in the result.
      continue;
    }
    clean += c;
  }
  return clean;
}

TValueAndText& CopyValueAndText(TValueAndText& destination, const TValueAndText& source) {
  destination.m_nValue = source.m_nValue;
  destination.m_Text = source.m_Text;
  return destination;
}

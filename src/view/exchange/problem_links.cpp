/*
 * Splits a description into plain text and links. BuildProblemDatabaseUrls repeatedly asks
 * FindNextProblemLinkMarker for the nearest marker, lets ReadProblemLinkToken measure it, and cuts
 * the text there; AddressOf turns the token into an address. The search runs on an upper-case copy
 * while the segments are cut from the original, so the two must agree byte for byte.
 * SegmentDescription falls back to FindProblemLinks when no marker qualifies.
 */
#include "view/exchange/problem_links.h"

#include <array>
#include <limits>

#include "app/settings.h"

namespace {

// Written in upper case, because they are searched for in the upper-case copy. Each word also
// needs its branch in ReadProblemLinkToken, and each database its case in AddressOf.
constexpr std::array<std::string_view, 8> MARKER_WORDS = {"YACPDB=", "P", "A", "M", "Y", "HTTP", "G", "S"};
// A comma, a semicolon or a colon is not among these, so it ends a web link; the colon of the
// scheme is stepped over before this set is used.
constexpr std::string_view ADDRESS_PUNCTUATION = "!#$%&'()*+-./=?_";

// Changes ASCII letters only, so the copy keeps its length and a position found in it holds for
// the original text too.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string AsciiUpperCopy(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// The bound comes first because substr throws when the position lies beyond the end.
bool StartsWithAt(std::string_view text, size_t position, std::string_view word) {
  return position <= text.size() && text.substr(position).starts_with(word);
}

// The code point starting at the byte position and its length in bytes.
char32_t CodePointAt(std::string_view text, size_t position, size_t& length) {
  const unsigned char lead = static_cast<unsigned char>(text[position]);
  // The lead byte tells the length of the sequence. One that would run past the end is taken as a
  // single byte, so nothing is read outside the text.
  length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (position + length > text.size()) length = 1;
  if (length == 1) return lead;
  // The mask keeps the payload bits of the lead byte, 0x1F for two bytes, 0x0F for three and 0x07
  // for four. For "é" (C3 A9) that gives 3, and then 3 * 64 + 0x29 = 0xE9.
  char32_t code = lead & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[position + i]) & 0x3F);
  return code;
}

bool IsAddressCharacter(char32_t code) {
  return IsLetterOrDigit(code) || (code < 0x80 && ADDRESS_PUNCTUATION.find(char(code)) != std::string_view::npos);
}

// Whether the occurrence of the word at the position is a marker.
bool Qualifies(std::string_view text, std::string_view upper, size_t position, std::string_view word) {
  // A marker must not continue a word or number: the "P1" in "AP1" is none, the one in "(P1" is.
  if (position > 0 && IsLetterOrDigit(CodePointBefore(text, position))) return false;
  const size_t next = position + word.size();
  if (next >= text.size()) return false;
  if (word == "HTTP") return StartsWithAt(upper, next, "://") || StartsWithAt(upper, next, "S://");
  // A digit must follow at once, which keeps ordinary words that begin with these letters from
  // becoming links.
  if (!IsAsciiDigit(text[next])) return false;
  return word.size() > 1 || text[position] == word[0];  // a lower-case letter is no marker
}

std::string AddressOf(char marker, const TLinkToken& token, std::string_view written) {
  const std::string host = GetProblemDatabaseHost(marker);
  // The digits are used as written and not as m_nValue, so leading zeros reach the address:
  // "P0001234" searches for P0001234.
  const std::string& digits = token.m_sDigits;
  switch (marker) {
    case 'Y': return "http://" + host + "/?id=" + digits;
    case 'P': return "https://" + host + "/search.jsp?expression=PROBID='P" + digits + "'";
    case 'A': return "http://" + host + "/search5.php?spalten=ProblemNr&search=" + digits;
    case 'M': return "http://" + host + "/meson/pidsearch.pl?pid=" + digits + "&type=search";
    case 'G': return "https://" + host + "/comment.pl?t=2&k=" + digits;
    case 'S': return "https://" + host + "/en/competitions/standard/annual/annual.php?ELEMENT_ID=" + digits;
    default: return std::string(written);  // a web link: itself
  }
}

}  // namespace

bool IsLetterOrDigit(char32_t code) {
  if (code < 0x80) return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
  // Of the range 0x80 to 0xBF only ª, µ and º count as letters.
  if (code < 0xC0) return code == 0xAA || code == 0xB5 || code == 0xBA;
  if (code == 0xD7 || code == 0xF7) return false;
  if (code >= 0x2000 && code <= 0x2BFF) return false;  // punctuation, symbols, arrows, boxes
  if (code >= 0x3000 && code <= 0x303F) return false;  // CJK punctuation
  if (code >= 0xFE30 && code <= 0xFE4F) return false;
  if (code >= 0xFF00 && code <= 0xFF0F) return false;
  return true;
}

char32_t CodePointBefore(std::string_view text, size_t position) {
  // The position must be above 0. The loop steps back over continuation bytes, at most to the
  // fourth byte before the position, to find where the code point starts.
  size_t start = position - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && position - start < 4) --start;
  size_t length;
  const char32_t code = CodePointAt(text, start, length);
  // When the sequence found does not end exactly at the position, the text is malformed there and
  // the last byte stands for itself.
  return start + length == position ? code : static_cast<unsigned char>(text[position - 1]);
}

size_t FindNextProblemLinkMarker(std::string_view text, size_t from) {
  const std::string upper = AsciiUpperCopy(text);
  size_t best = std::string_view::npos;
  for (std::string_view word : MARKER_WORDS) {
    // The search for a word stops once it reaches the best position so far, so the earliest marker
    // wins whatever the order of the words.
    for (size_t at = upper.find(word, from); at != std::string::npos && at < best; at = upper.find(word, at + 1)) {
      if (Qualifies(text, upper, at, word)) {
        best = at;
        break;
      }
    }
  }
  return best;
}

TLinkToken ReadProblemLinkToken(std::string_view text, size_t marker) {
  const std::string upper = AsciiUpperCopy(text);
  TLinkToken token;
  size_t at = marker;
  // "YA" can only be "YACPDB=" at a qualifying marker, since a plain "Y" has a digit behind it; 7
  // is the length of that word.
  if (StartsWithAt(upper, at, "YA")) {
    at += 7;
  } else if (StartsWithAt(upper, at, "HTTP")) {
    if (StartsWithAt(upper, at, "HTTP://")) {
      at += 7;
    } else if (StartsWithAt(upper, at, "HTTPS://")) {
      at += 8;
    } else {
      // An end behind the marker keeps a caller that cuts there moving forward.
      token.m_nEnd = marker + 1;
      return token;
    }
    // Digits are address characters too, so this takes the whole address and the digit loop below
    // finds nothing left: a web link has no digits.
    for (size_t length; at < text.size() && IsAddressCharacter(CodePointAt(text, at, length));) at += length;
  } else {
    at += 1;
  }
  at = std::min(at, text.size());
  // Below this limit another digit cannot overflow: the largest value let through, times 10 plus
  // 9, still fits. Later digits of a very long number are kept in m_sDigits but no longer change
  // m_nValue.
  constexpr int64_t LIMIT = std::numeric_limits<int64_t>::max() / 10 - 9;
  for (; at < text.size() && IsAsciiDigit(text[at]); ++at) {
    token.m_sDigits += text[at];
    if (token.m_nValue < LIMIT) token.m_nValue = token.m_nValue * 10 + (text[at] - '0');
  }
  token.m_nEnd = at;
  return token;
}

TLinkSegment MakeLinkSegment(std::string_view text, std::string_view url, std::string_view savedText) {
  return TLinkSegment{std::string(text), std::string(url), std::string(savedText)};
}

void AppendLinkSegment(std::vector<TLinkSegment>& segments, TLinkSegment&& segment) {
  segments.push_back(std::move(segment));
}

bool BuildProblemDatabaseUrls(std::string_view description, std::vector<TLinkSegment>& segments) {
  std::string_view rest = description;
  for (;;) {
    const size_t marker = FindNextProblemLinkMarker(rest, 0);
    if (marker == std::string_view::npos) {
      // Plain text alone adds no segment, so the list stays empty and the result false, which is
      // what sends SegmentDescription to its fallback.
      if (!segments.empty() && !rest.empty()) AppendLinkSegment(segments, MakeLinkSegment(rest, {}));
      return !segments.empty();
    }
    const TLinkToken token = ReadProblemLinkToken(rest, marker);
    const std::string_view written = rest.substr(marker, token.m_nEnd - marker);
    const char letter = AsciiUpper(rest[marker]);
    // Empty plain parts are left out. "See P12, Y3" gives "See ", "P12", ", " and "Y3".
    if (marker > 0) AppendLinkSegment(segments, MakeLinkSegment(rest.substr(0, marker), {}));
    AppendLinkSegment(segments, MakeLinkSegment(written, AddressOf(letter == 'H' ? 'H' : letter, token, written)));
    if (token.m_nEnd >= rest.size()) return true;
    rest = rest.substr(token.m_nEnd);
  }
}

bool FindProblemLinks(std::string_view description, std::vector<TLinkSegment>& segments) {
  const std::string upper = AsciiUpperCopy(description);
  size_t start = upper.find("HTTP://");
  if (start == std::string::npos) start = upper.find("HTTPS://");
  if (start == std::string::npos) return false;
  size_t end = description.find(' ', start);
  if (end == std::string_view::npos) end = description.size();
  if (start > 0) AppendLinkSegment(segments, MakeLinkSegment(description.substr(0, start), {}));
  const std::string_view link = description.substr(start, end - start);
  AppendLinkSegment(segments, MakeLinkSegment(link, link));
  if (end < description.size()) AppendLinkSegment(segments, MakeLinkSegment(description.substr(end), {}));
  return true;
}

std::vector<TLinkSegment> SegmentDescription(std::string_view description) {
  std::vector<TLinkSegment> segments;
  if (!BuildProblemDatabaseUrls(description, segments)) FindProblemLinks(description, segments);
  return segments;
}

/*
 * Squeezes a description into a pixel width in stages and returns the first result that the
 * measure callback accepts: the text unchanged, the text with its names shortened, and last a cut
 * ending in three dots. Names are split at commas and blanks and judged by code points, so a
 * multi-byte letter is not torn. The segment vector is changed along with the text; m_wsSavedText
 * keeps the full wording of a shortened segment, from which the first one can be restored when
 * there is room.
 */
#include "view/description_fit.h"

#include <algorithm>
#include <cstddef>

#include "view/exchange/problem_links.h"

namespace {

// Counted in characters without the dots. The cut stops here even when the text is still too wide.
constexpr size_t SHORTEST_CUT = 6;
constexpr int CUT_PIXELS_PER_CHARACTER = 7;

// The UTF-8 text as code points with their byte offsets.
struct TCharacters {
  std::vector<size_t> m_vStarts;
  explicit TCharacters(std::string_view text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the others mark a start.
    for (size_t i = 0; i < text.size(); ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) m_vStarts.push_back(i);
  }
  size_t Count() const { return m_vStarts.size(); }
};

size_t CharacterCount(std::string_view text) { return TCharacters(text).Count(); }

// The first count characters of the text.
std::string_view FirstCharacters(std::string_view text, size_t count) {
  const TCharacters characters(text);
  return count >= characters.Count() ? text : text.substr(0, characters.m_vStarts[count]);
}

char32_t FirstCodePoint(std::string_view text) {
  // Needs a non-empty text, which both callers establish before calling.
  size_t end = 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return CodePointBefore(text, end);
}

bool IsDigitCode(char32_t code) { return code >= '0' && code <= '9'; }
bool IsLetterCode(char32_t code) { return IsLetterOrDigit(code) && !IsDigitCode(code); }

// Upper case of the Latin, Greek and Cyrillic letters.
bool IsUpperLetter(char32_t code) {
  if (code < 0x80) return code >= 'A' && code <= 'Z';
  // 0xD7 is the multiplication sign, which sits among the Latin capitals.
  if (code >= 0xC0 && code <= 0xDE) return code != 0xD7;
  if (code >= 0x100 && code <= 0x17F) return code % 2 == (code >= 0x139 && code <= 0x148 ? 1 : 0);
  if (code >= 0x391 && code <= 0x3A9) return true;
  return code >= 0x400 && code <= 0x42F;
}

template <typename Test>
bool AllCodePoints(std::string_view text, Test test) {
  // The test gets the code point, its index and the character count. Each character ends where the
  // next one starts, the last at the end of the text.
  const TCharacters characters(text);
  for (size_t i = 0; i < characters.Count(); ++i)
    if (!test(CodePointBefore(text, i + 1 < characters.Count() ? characters.m_vStarts[i + 1] : text.size()), i,
              characters.Count()))
      return false;
  return true;
}

// One inner hyphen is allowed, so "Smith-Jones" passes, while "J." and "jr." fail on the full
// stop.
bool IsSurname(std::string_view word) {
  if (word.empty() || !IsUpperLetter(FirstCodePoint(word))) return false;
  int hyphens = 0;
  return AllCodePoints(word, [&hyphens](char32_t code, size_t i, size_t count) {
    if (code == '-') return ++hyphens == 1 && i != 0 && i + 1 != count;
    return IsLetterCode(code);
  });
}

bool IsAbbreviable(std::string_view word) {
  return CharacterCount(word) > 2 && IsUpperLetter(FirstCodePoint(word)) &&
         AllCodePoints(word, [](char32_t code, size_t, size_t) { return IsLetterCode(code); });
}

// Empty pieces are kept: " John Smith" gives "", "John" and "Smith", which lets the blank after a
// comma survive in AbbreviateName.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    pieces.emplace_back(text.substr(start, at - start));
  pieces.emplace_back(text.substr(start));
  return pieces;
}

bool HasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

}  // namespace

std::string AbbreviateName(std::string_view name) {
  const std::vector<std::string> words = Split(name, ' ');
  size_t surname = words.size();
  // Searching from the end skips suffixes: in "John Smith jr." the surname is "Smith", and the
  // result is "J. Smith jr.".
  for (size_t i = words.size(); i-- > 0;)
    if (IsSurname(words[i])) {
      surname = i;
      break;
    }
  if (surname == words.size() || surname == 0) return std::string(name);
  std::string result;
  for (size_t i = 0; i < surname; ++i) {
    const std::string& word = words[i];
    if (IsAbbreviable(word)) {
      result += std::string(FirstCharacters(word, 1)) + ". ";
      continue;
    }
    result += word;
    // A blank is added only where none stands yet, so an empty piece in the middle adds nothing.
    if (!result.ends_with(' ')) result += ' ';
  }
  for (size_t i = surname; i < words.size(); ++i) result += (i > surname ? " " : "") + words[i];
  return result;
}

std::string AbbreviateAuthorList(std::string_view text, bool bKeepFirstName) {
  const std::vector<std::string> entries = Split(text, ',');
  std::string result;
  int authors = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (HasDigit(entries[i])) {
      for (size_t j = i; j < entries.size(); ++j) result += (j > 0 ? "," : "") + entries[j];
      break;
    }
    ++authors;
    // The fourth author discards the result and starts again in the other mode; that mode cannot
    // reach this line, so the recursion is one level deep. "A. Aa, B. Bb, C. Cc, D. Dd, 1950"
    // becomes "A. Aa et al., 1950".
    if (!bKeepFirstName && authors == 4) return AbbreviateAuthorList(text, true);
    if (!bKeepFirstName) {
      result += (i > 0 ? "," : "") + AbbreviateName(entries[i]);
    } else if (authors == 1) {
      result += entries[i];
    } else if (authors == 2) {
      result += " et al.";
    }
  }
  return result;
}

std::string ShortenSegments(std::vector<TDescriptionSegment>& segments) {
  std::string joined;
  bool bLinkSeen = false;
  for (TDescriptionSegment& segment : segments) {
    bLinkSeen = bLinkSeen || !segment.m_sLink.empty();
    if (!bLinkSeen) {
      std::string shorter = AbbreviateAuthorList(segment.m_wsText, false);
      // The saved text is filled only when something got shorter, so a non-empty one marks a
      // changed segment.
      if (CharacterCount(shorter) < CharacterCount(segment.m_wsText)) {
        segment.m_wsSavedText = segment.m_wsText;
        segment.m_wsText = std::move(shorter);
      }
    }
    joined += segment.m_wsText;
  }
  return joined;
}

std::string FitDescriptionLine(const std::string& description, const TMeasureText& measure, int width,
                               std::vector<TDescriptionSegment>& segments) {
  if (measure(description) <= width) return description;
  if (segments.empty()) segments.push_back({description, {}, {}});
  const std::string shortened = ShortenSegments(segments);
  if (measure(shortened) <= width) {
    TDescriptionSegment& first = segments.front();
    // Holds when the text now opens with a one-byte initial that the description did not have. The
    // first segment then gets its full wording back if the line still fits.
    if (shortened.size() > 1 && shortened[1] == '.' && description.size() > 1 && description[1] != '.' &&
        segments.size() > 1 && !first.m_wsSavedText.empty() && shortened.starts_with(first.m_wsText)) {
      std::string restored = first.m_wsSavedText + shortened.substr(first.m_wsText.size());
      if (measure(restored) <= width) {
        first.m_wsText = first.m_wsSavedText;
        return restored;
      }
    }
    return shortened;
  }
  if (CharacterCount(shortened) <= SHORTEST_CUT) return shortened;
  std::string cut = shortened;
  for (int excess = measure(shortened) - width; excess > 0 && CharacterCount(cut) > SHORTEST_CUT;) {
    // The excess is rounded up to whole characters, so each pass removes at least one and the loop
    // ends. With 40 characters and 20 pixels too many, (20 + 6) / 7 = 3 go and 37 stay.
    const size_t keep = std::max<std::ptrdiff_t>(
        SHORTEST_CUT, std::ptrdiff_t(CharacterCount(cut)) - (excess + CUT_PIXELS_PER_CHARACTER - 1) / CUT_PIXELS_PER_CHARACTER);
    cut = std::string(FirstCharacters(cut, keep));
    excess = measure(cut + "...") - width;
  }
  cut += "...";
  // The segments still hold the uncut wording here and have to follow the cut, dots included.
  TrimSegmentsToText(segments, cut, true);
  return cut;
}

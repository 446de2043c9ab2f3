/*
 * Cuts zero-terminated text into lexemes while moving the caller's cursor. ScanLexeme skips blanks
 * and comments, joins letters, digits, '^' and '_' into one lexeme and returns any other character
 * by itself; on request some line comments come out whole. It moves the cursor only when it
 * returns a lexeme, so callers can look ahead on a copy or restore a saved cursor. NextLexeme and
 * NextIdentifier build on it, while NextFenWord and ReadWordToBlank read the raw text where its
 * rules do not fit.
 */
#include "problems/problem_lexer.h"

#include <cstring>
#include <limits>

#include "app/pasted_text.h"
#include "app/string_utils.h"

namespace {

constexpr const char* UNCLOSED_COMMENT = "Unexpected end of file before comment closed.";

bool IsBlank(char c) {
  // 0xA0 is the no-break space of Windows-1250. Without the cast it would be compared as a
  // negative number where char is signed, and would not match.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xA0;
}

bool IsIdentifierStart(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || c == '^' || c == '_'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// On a last line without an LF the result points at the terminating zero, so callers must test
// *end before stepping over it.
const char* LineEnd(const char* p) {
  const char* end = std::strchr(p, '\n');
  return end ? end : p + std::strlen(p);
}

// Line comments that are lexemes of their own where special lines count.
bool IsSpecialLine(std::string_view comment) {
  // Protects comment[2] below, as a bare "//" has just two characters.
  if (comment.size() < 3) return false;
  if (comment[2] == '!' || comment[2] == '#') return true;
  return StartsWithIgnoreCase(comment, "//@SortIndications") || StartsWithIgnoreCase(comment, "//@tmpreg=");
}

}  // namespace

std::string ScanLexeme(const char*& cursor, bool bFailAtEnd, bool bKeepSpecialLines) {
  const char* p = cursor;
  for (;;) {
    p = SkipBlanks(p);
    if (*p == '\0') {
      if (bFailAtEnd) throw std::string(UNEXPECTED_END_OF_FILE);
      return {};
    }
    if (IsIdentifierStart(*p)) {
      const char* start = p;
      while (IsIdentifierChar(*p)) ++p;
      cursor = p;
      return std::string(start, p);
    }
    if (*p != '/') {
      cursor = p + 1;
      return std::string(1, *p);
    }
    if (p[1] == '*') {
      // The search starts at the asterisk, so "/*/" closes itself.
      const char* close = std::strstr(p + 1, "*/");
      if (!close) {
        if (bFailAtEnd) throw std::string(UNCLOSED_COMMENT);
        return {};
      }
      p = close + 2;
      continue;
    }
    if (p[1] != '/') throw std::string("Unexpected lexem (slash).");
    const char* end = LineEnd(p);
    if (bKeepSpecialLines && IsSpecialLine(std::string_view(p, end - p))) {
      // Steps over the LF but not over the terminating zero. Unlike an ordinary line comment, a
      // special line may be the last thing in the text.
      cursor = *end ? end + 1 : end;
      return TrimBlanks(std::string_view(p, end - p));
    }
    if (*end == '\0') {
      if (bFailAtEnd) throw std::string(UNCLOSED_COMMENT);
      return {};
    }
    p = end + 1;
  }
}

std::string NextLexeme(const char*& cursor, bool bFailAtEnd, bool bKeepSpecialLines) {
  std::string lexeme = ScanLexeme(cursor, bFailAtEnd, bKeepSpecialLines);
  // Only a special line can hold a CR, since elsewhere it counts as a blank. The lexeme ends in
  // front of it.
  size_t carriageReturn = lexeme.find('\r');
  if (carriageReturn != std::string::npos) lexeme.resize(carriageReturn);
  return lexeme;
}

std::string NextIdentifier(const char*& cursor) {
  std::string lexeme = NextLexeme(cursor, true, false);
  if (lexeme.empty() || !IsIdentifierStart(lexeme[0]))
    throw "Alphanumeric identifier expected. Found: " + lexeme;
  return lexeme;
}

// Takes '/' as part of the word, where ScanLexeme would see a comment or throw. Something must
// follow the word, and the cursor is left on it.
std::string NextFenWord(const char*& cursor) {
  const char* p = SkipBlanks(cursor);
  const char* start = p;
  while (IsAsciiLetter(*p) || IsAsciiDigit(*p) || *p == '/') ++p;
  std::string word(start, p);
  p = SkipBlanks(p);
  if (*p == '\0') throw std::string(UNEXPECTED_END_OF_FILE);
  cursor = p;
  return word;
}

std::string ReadWordToBlank(const char*& cursor) {
  const char* p = cursor;
  while (*p == ' ' || *p == '\t') ++p;
  // The word may be empty, as the skipping above stays on the current line.
  const char* start = p;
  while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
  cursor = p;
  return std::string(start, p);
}

bool NextCharIsClosingBrace(const char* text) {
  while (*text == '\t' || *text == '\n' || *text == ' ') ++text;
  return *text == '}';
}

void SplitAtChar(std::string_view text, std::vector<std::string>& pieces, char separator) {
  SplitStringAtAnyOf(text, pieces, std::string_view(&separator, 1));
}

int64_t LeadingNumber(std::string_view text) {
  constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) break;
    int digit = c - '0';
    // The test is made before multiplying, so nothing overflows. Once the value has reached MAX it
    // stays there, and the callers' range checks refuse it. "12a" gives 12, "x" gives 0.
    value = value > (MAX - digit) / 10 ? MAX : value * 10 + digit;
  }
  return value;
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (IsAsciiLower(c)) c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAscii(a) == ToUpperAscii(b);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

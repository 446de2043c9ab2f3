// The lexer of problem texts, and the pieces of problem texts that the
// problem file and the clipboard's problem text read alike.

#include "problems/files/problem_lexer.h"

#include <cstring>
#include <limits>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "platform/text.h"
#include "problems/problem.h"

namespace {

// Turns zero-terminated problem text into lexemes and fills a problem or a board from them.
// SkipToLexeme finds where a lexeme starts, ScanLexeme cuts it out and moves the cursor, and
// NextLexeme is the entry that the readers further down build on. Those readers work one lexeme
// ahead: each stops at the first lexeme it can't use and hands it back, so the caller must go on
// with that lexeme and not read a new one. Errors leave as thrown strings, and whatever was stored
// in the problem or board before the throw stays there.
constexpr const char* UNCLOSED_COMMENT = "Unexpected end of file before comment closed.";

bool IsBlank(char c) {
  // Plain char may be signed, in which case the byte 0xA0 is negative and would never equal 0xA0
  // without the cast.
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xA0;
}

bool IsIdentifierStart(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || c == '^' || c == '_'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

const char* LineEnd(const char* p) {
  const char* end = std::strchr(p, '\n');
  return end ? end : p + std::strlen(p);
}

// Line comments that are lexemes of their own where special lines count.
bool IsSpecialLine(std::string_view comment) {
  // Guards the read of the third character, since the comment may be just "//".
  if (comment.size() < 3) return false;
  if (comment[2] == '!' || comment[2] == '#') return true;
  return StartsWithIgnoreCase(comment, "//@SortIndications") || StartsWithIgnoreCase(comment, "//@tmpreg=");
}

}  // namespace

std::string EchoedToken(std::string_view token) { return CutTextForShowing(token, ECHOED_TOKEN_BYTES); }

const char* SkipToLexeme(const char* p, bool bKeepSpecialLines) {
  for (;;) {
    p = SkipBlanks(p);
    if (p[0] != '/') return p;
    if (p[1] == '*') {
      // The search starts at the asterisk, so "/*/" closes itself.
      const char* close = std::strstr(p + 1, "*/");
      if (!close) return p;
      p = close + 2;
      continue;
    }
    if (p[1] != '/') return p;
    const char* end = LineEnd(p);
    if ((bKeepSpecialLines && IsSpecialLine(std::string_view(p, end - p))) || *end == '\0') return p;
    p = end + 1;
  }
}

std::string ScanLexeme(const char*& cursor, bool bFailAtEnd, bool bKeepSpecialLines) {
  const char* p = SkipToLexeme(cursor, bKeepSpecialLines);
  // The cursor is not written on this path, so blanks and comments before the end remain
  // unconsumed and a repeated call gives the same result.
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
  if (p[1] != '*' && p[1] != '/') throw std::string("Unexpected lexem (slash).");
  const char* end = LineEnd(p);
  if (p[1] == '/' && bKeepSpecialLines && IsSpecialLine(std::string_view(p, end - p))) {
    // The line end is consumed with the special line, but the terminating zero is not: the cursor
    // must stay on it for the next call to see the end.
    cursor = *end ? end + 1 : end;
    return TrimBlanks(std::string_view(p, end - p));
  }
  // A "/*" that is never closed, or a line comment that ends the text
  // without a line end.
  if (bFailAtEnd) throw std::string(UNCLOSED_COMMENT);
  return {};
}

std::string NextLexeme(const char*& cursor, bool bFailAtEnd, bool bKeepSpecialLines) {
  std::string lexeme = ScanLexeme(cursor, bFailAtEnd, bKeepSpecialLines);
  // Only a special line can hold a carriage return, because identifiers exclude it and the
  // single-character case never starts on a blank.
  size_t carriageReturn = lexeme.find('\r');
  if (carriageReturn != std::string::npos) lexeme.resize(carriageReturn);
  return lexeme;
}

std::string NextIdentifier(const char*& cursor) {
  std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  if (lexeme.empty() || !IsIdentifierStart(lexeme[0]))
    throw "Alphanumeric identifier expected. Found: " + EchoedToken(lexeme);
  return lexeme;
}

// A placement such as "8/8/8/8" can't be read through NextLexeme, where the first '/' would be an
// error. The cursor moves only after the end check, so a throw leaves it where it was.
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

std::string NextToken(const char*& cursor) {
  const char* p = cursor;
  while (*p == ' ' || *p == '\t') ++p;
  const char* start = p;
  while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
  cursor = p;
  return std::string(start, p);
}

std::string NextLexemeAfterPlacement(const char*& cursor, std::string_view placement) {
  std::string lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  // No section keyword is a lone "w" or "b".
  if (EqualsIgnoreCase(lexeme, "w") || EqualsIgnoreCase(lexeme, "b"))
    throw "The FEN line holds the figure placement only (\"" + EchoedToken(placement) +
        "\"), not the side to move or the fields after it.";
  return lexeme;
}

// Only looks ahead: the pointer is a copy, so the caller's cursor stays before the brace.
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
    // The test runs before the multiplication, which could otherwise overflow. With value
    // 922337203685477580, digit 7 gives exactly the maximum, while digit 8 lowers the limit to
    // 922337203685477579 and the result is set to the maximum. Once there, further digits keep it
    // there.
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

// Pieces of problem texts: tags, special lines, descriptions and positions.
namespace {

constexpr std::string_view SORT_INDICATIONS_LINE = "//@SortIndications: ";
constexpr std::string_view REGISTER_LINE = "//@tmpreg=";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// Expects the opening "//#TAGS" to be the current lexeme and steps over it first. "//#abc" then
// stores "abc", and the first lexeme without "//#" ends the section and stays in lexeme for the
// caller.
void ReadTags(TProblem& problem, const char*& cursor, std::string& lexeme, bool bUtf8) {
  for (lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
       lexeme.size() >= 3 && StartsWith(lexeme, "//#");
       lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true))
    problem.m_setTags.insert(DecodeProblemText(std::string_view(lexeme).substr(3), bUtf8));
}

void ReadVariants(TProblem& problem, const char*& cursor, std::string& lexeme, TSpecialLinesReading reading) {
  for (lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
       StartsWith(lexeme, "//!") && lexeme != "//!ENDVARIANTS";
       lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true)) {
    TVariant variant;
    const std::string text = DecodeProblemText(std::string_view(lexeme).substr(3), reading.bUtf8);
    variant.Parse(text, reading.bTranslateVariantNames);
    // When a name occurs twice, the later variant replaces the earlier one.
    problem.m_mapVariants.insert_or_assign(variant.m_wsName, variant);
  }
  // The end mark is consumed when present, but is not required: a lexeme that doesn't begin with
  // "//!" also ends the section and is kept for the caller.
  if (lexeme == "//!ENDVARIANTS") lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
}

// "//@tmpreg=" moves "," file name; the line names a register only when the
// moves are not 0 and a file name follows the comma.
void ReadRegisterLine(TProblem& problem, std::string_view line, bool bUtf8) {
  // For "//@tmpreg=12,a.reg" the rest is "12,a.reg", digits is 2, moves is 12, and the name starts
  // at index 3.
  std::string_view rest = line.substr(REGISTER_LINE.size());
  size_t digits = 0;
  while (digits < rest.size() && IsAsciiDigit(rest[digits])) ++digits;
  const int64_t moves = LeadingNumber(rest);
  if (moves == 0 || digits == rest.size() || rest[digits] != ',') return;
  // This must precede the cast to 32 bits below, which would silently drop the high bits. A number
  // too long even for int64_t arrives as the maximum and is refused here too.
  if (moves > std::numeric_limits<uint32_t>::max()) throw "Invalid register line: " + EchoedToken(line);
  const std::string file = TrimBlanks(DecodeProblemText(rest.substr(digits + 1), bUtf8));
  if (file.empty()) return;
  if (!IsPlainFileName(file))
    throw "Register file must be a plain file name in the register folder: " + EchoedToken(file);
  problem.m_nTmpRegFileMoves = static_cast<uint32_t>(moves);
  problem.m_wsTmpRegFile = file;
}

// One item of a figure list: "Ke1" (a figure letter of either language and
// a square) or "e2" (a pawn).
void PlaceFigureItem(TChessboard& position, const std::string& item, uint8_t colour) {
  const char* side = colour == WHITE ? "White" : "Black";
  // The length check also protects the indexing from the end below, which needs at least two
  // characters.
  if (item.size() != 2 && item.size() != 3)
    throw std::string(side) + " figure specification is invalid: " + EchoedToken(item);
  const uint8_t kind = item.size() == 3 ? FigureLetterToKind(item[0]) : PAWN;
  const char file = item[item.size() - 2];
  const char rank = item[item.size() - 1];
  // Only capital files are accepted, so the item must arrive in upper case, as ReadFigureList
  // passes it. "E2" becomes file 4 and rank 1, both counted from 0.
  if (file < 'A' || file > 'H' || rank < '1' || rank > '8')
    throw std::string(side) + " figure position is invalid: " + EchoedToken(item);
  const int square = MakeSquare(file - 'A', rank - '1');
  // Both lists fill the same board, so this catches a black figure on a white one's square as well
  // as a repeat within one list.
  if (position.m_Board[square] != EMPTY)
    throw "Square " + std::string(1, static_cast<char>(file - 'A' + 'a')) + rank + " already occupied.";
  position.SetSquare(square, static_cast<TFigureCode>(kind | colour));
}

std::string ReadFigureList(const char*& cursor, TChessboard& position, uint8_t colour, bool bMayBeEmpty) {
  if (NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false) != ":")
    throw std::string(colour == WHITE ? "Colon ':' expected after white figures identifier."
                                      : "Colon expected after black figures identifier.");
  // With an empty list the closing brace itself is read and returned as the lexeme after the list.
  if (bMayBeEmpty && NextCharIsClosingBrace(cursor))
    return NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  std::string lexeme;
  // At least one item is read, and each comma demands another. "Ke1, e2 B" places two figures and
  // returns "B"; a comma with no identifier after it makes NextIdentifier throw.
  do {
    PlaceFigureItem(position, ToUpperAscii(NextIdentifier(cursor)), colour);
    lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/false);
  } while (lexeme == ",");
  return lexeme;
}

}  // namespace

std::string DecodeProblemText(std::string_view raw, bool bUtf8) {
  if (!bUtf8) return Cp1250ToUtf8(raw);
  // The decoding only checks the text; the characters are discarded and the original bytes are
  // returned unchanged.
  for (std::string_view rest = raw; !rest.empty();) {
    const TUtf8Char character = DecodeUtf8Char(rest);
    if (character.m_CodePoint == UTF8_BAD_CHAR)
      throw "Text is not valid UTF-8: " + EscapeControlCharacters(EchoedToken(raw));
    rest.remove_prefix(character.m_nLength);
  }
  return std::string(raw);
}

std::string ReadProblemSpecialLines(TProblem& problem, const char*& cursor, std::string lexeme,
                                    TSpecialLinesReading reading) {
  // The sections are tested once each in this fixed order, and every reader leaves its follow-up
  // in lexeme for the next test. A tags section that comes after the variants is therefore not
  // read here: its opening line is returned to the caller.
  if (lexeme == "//#TAGS") ReadTags(problem, cursor, lexeme, reading.bUtf8);
  if (lexeme == "//!VARIANTS") ReadVariants(problem, cursor, lexeme, reading);
  if (StartsWith(lexeme, SORT_INDICATIONS_LINE)) {
    problem.m_sortIndications.Parse(lexeme.substr(SORT_INDICATIONS_LINE.size()));
    lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
  }
  if (StartsWith(lexeme, REGISTER_LINE)) {
    ReadRegisterLine(problem, lexeme, reading.bUtf8);
    lexeme = NextLexeme(cursor, /*bFailAtEnd=*/true, /*bKeepSpecialLines=*/true);
  }
  return lexeme;
}

// The first list's return value is the black keyword, already consumed, so the second call starts
// right at its colon. Figures are added to the given board without clearing it, so squares
// occupied beforehand count as taken.
std::string ReadFigureLists(const char*& cursor, TChessboard& position, bool bMayBeEmpty) {
  const std::string afterWhite = ToUpperAscii(ReadFigureList(cursor, position, WHITE, bMayBeEmpty));
  if (afterWhite != "B" && afterWhite != "BL" && afterWhite != "BLACK")
    throw std::string("Black figures identifier expected (B, BL or BLACK).");
  return ReadFigureList(cursor, position, BLACK, bMayBeEmpty);
}

// The comparison is exact, so callers must pass the word in upper case, for instance through
// ToUpperAscii.
bool IsDescriptionKeyword(std::string_view upper) { return upper == "D" || upper == "DESC" || upper == "DESCRIPTION"; }
bool IsWhiteListKeyword(std::string_view upper) { return upper == "W" || upper == "WH" || upper == "WHITE"; }

bool IsPlainFileName(std::string_view name) {
  // Besides both kinds of slash the colon is refused, which rules out a drive prefix such as "C:";
  // "." and ".." contain none of these characters and need their own tests.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

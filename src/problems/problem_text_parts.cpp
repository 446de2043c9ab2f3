/*
 * Reads the parts of an entry that carry text or figures: the special lines between header and
 * body, and the White and Black figure lists. The readers share one convention: they take the
 * lexeme already read or the cursor, and hand back the first lexeme that is not theirs. Texts pass
 * through DecodeProblemText, which makes UTF-8 of them or refuses them. Figures go straight onto
 * the caller's board, so a list that fails half way leaves the earlier figures standing.
 */
#include "problems/problem_text_parts.h"

#include <limits>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/figure_letters.h"
#include "platform/text_codepage.h"
#include "platform/utf8.h"
#include "problems/problem.h"
#include "problems/problem_lexer.h"

namespace {

constexpr std::string_view SORT_INDICATIONS_LINE = "//@SortIndications: ";
constexpr std::string_view REGISTER_LINE = "//@tmpreg=";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

// Every "//#" line after the heading is a tag, and the first other lexeme ends the block and stays
// in lexeme for the caller. Repeated tags are stored once, as they go into a set.
void ReadTags(TProblem& problem, const char*& cursor, std::string& lexeme, bool bUtf8) {
  for (lexeme = NextLexeme(cursor, true, true); lexeme.size() >= 3 && StartsWith(lexeme, "//#");
       lexeme = NextLexeme(cursor, true, true))
    problem.m_setTags.insert(DecodeProblemText(std::string_view(lexeme).substr(3), bUtf8));
}

void ReadVariants(TProblem& problem, const char*& cursor, std::string& lexeme, bool bUtf8, bool bTranslate) {
  // The block ends at "//!ENDVARIANTS" or at the first lexeme that does not begin with "//!", so
  // the end mark may be missing. Just the end mark is consumed below.
  for (lexeme = NextLexeme(cursor, true, true); StartsWith(lexeme, "//!") && lexeme != "//!ENDVARIANTS";
       lexeme = NextLexeme(cursor, true, true)) {
    TVariant variant;
    variant.Parse(DecodeProblemText(std::string_view(lexeme).substr(3), bUtf8), bTranslate);
    // A later variant with the same name replaces the earlier one.
    problem.m_mapVariants.insert_or_assign(variant.m_wsName, variant);
  }
  if (lexeme == "//!ENDVARIANTS") lexeme = NextLexeme(cursor, true, true);
}

// "//@tmpreg=" moves "," file name; the line names a register only when the
// moves are not 0 and a file name follows the comma.
void ReadRegisterLine(TProblem& problem, std::string_view line, bool bUtf8) {
  std::string_view rest = line.substr(REGISTER_LINE.size());
  // Counts the digits separately, because LeadingNumber does not tell where the number stopped.
  // For "5,abc" the count is 1, rest[1] is the comma and the file name starts at 2.
  size_t digits = 0;
  while (digits < rest.size() && IsAsciiDigit(rest[digits])) ++digits;
  const int64_t moves = LeadingNumber(rest);
  // An incomplete line is ignored and leaves both members unchanged, while a number too large or a
  // name with a path refuses the entry.
  if (moves == 0 || digits == rest.size() || rest[digits] != ',') return;
  if (moves > std::numeric_limits<uint32_t>::max()) throw "Invalid register line: " + std::string(line);
  const std::string file = TrimBlanks(DecodeProblemText(rest.substr(digits + 1), bUtf8));
  if (file.empty()) return;
  if (!IsPlainFileName(file))
    throw "Register file must be a plain file name in the register folder: " + file;
  problem.m_nTmpRegFileMoves = static_cast<uint32_t>(moves);
  problem.m_wsTmpRegFile = file;
}

// One item of a figure list: "Ke1" (a figure letter of either language and
// a square) or "e2" (a pawn).
void PlaceFigureItem(TChessboard& position, const std::string& item, uint8_t colour) {
  // Expects the item in capitals, as ReadFigureList passes it; a small file letter would fail the
  // range check.
  const char* side = colour == WHITE ? "White" : "Black";
  if (item.size() != 2 && item.size() != 3)
    throw std::string(side) + " figure specification is invalid: " + item;
  const uint8_t kind = item.size() == 3 ? FigureLetterToKind(item[0]) : PAWN;
  // File and rank are taken from the end, so "KE1" and "E2" are read in the same way.
  const char file = item[item.size() - 2];
  const char rank = item[item.size() - 1];
  if (file < 'A' || file > 'H' || rank < '1' || rank > '8')
    throw std::string(side) + " figure position is invalid: " + item;
  const int square = MakeSquare(file - 'A', rank - '1');
  // The board must be cleared before the lists are read. The test covers both colours, so "Ke1"
  // for White and "Qe1" for Black clash.
  if (position.m_Board[square] != EMPTY)
    throw "Square " + std::string(1, static_cast<char>(file - 'A' + 'a')) + rank + " already occupied.";
  position.m_Board[square] = static_cast<TFigureCode>(kind | colour);
}

std::string ReadFigureList(const char*& cursor, TChessboard& position, uint8_t colour, bool bMayBeEmpty) {
  if (NextLexeme(cursor, true, false) != ":")
    throw std::string(colour == WHITE ? "Colon ':' expected after white figures identifier."
                                      : "Colon expected after black figures identifier.");
  // An empty list is recognised by the closing brace alone, and that brace is then the lexeme
  // returned.
  if (bMayBeEmpty && NextCharIsClosingBrace(cursor)) return NextLexeme(cursor, true, false);
  std::string lexeme;
  // A comma asks for another item. Any other lexeme ends the list and goes to the caller: in "W:
  // Ke1, e2 B: Ke8" the White list returns "B".
  do {
    PlaceFigureItem(position, ToUpperAscii(NextIdentifier(cursor)), colour);
    lexeme = NextLexeme(cursor, true, false);
  } while (lexeme == ",");
  return lexeme;
}

}  // namespace

std::string DecodeProblemText(std::string_view raw, bool bUtf8) {
  if (!bUtf8) return Cp1250ToUtf8(raw);
  for (std::string_view rest = raw; !rest.empty();) {
    // Checks character by character, so one bad sequence refuses the whole text. The message shows
    // a repaired copy, which keeps the message itself valid UTF-8.
    const TUtf8Char character = DecodeUtf8Char(rest);
    if (character.m_CodePoint == UTF8_BAD_CHAR) throw "Text is not valid UTF-8: " + ToValidUtf8(raw);
    rest.remove_prefix(character.m_nLength);
  }
  return std::string(raw);
}

std::string ReadProblemSpecialLines(TProblem& problem, const char*& cursor, std::string lexeme, bool bUtf8,
                                    bool bTranslateVariantNames) {
  // Each part is optional but the order is fixed: tags, variants, sort indications, register. A
  // part out of turn is not read here and comes back as the returned lexeme, which ParseEntry
  // refuses because it expects the brace.
  if (lexeme == "//#TAGS") ReadTags(problem, cursor, lexeme, bUtf8);
  if (lexeme == "//!VARIANTS") ReadVariants(problem, cursor, lexeme, bUtf8, bTranslateVariantNames);
  if (StartsWith(lexeme, SORT_INDICATIONS_LINE)) {
    problem.m_sortIndications.Parse(lexeme.substr(SORT_INDICATIONS_LINE.size()));
    lexeme = NextLexeme(cursor, true, true);
  }
  if (StartsWith(lexeme, REGISTER_LINE)) {
    ReadRegisterLine(problem, lexeme, bUtf8);
    lexeme = NextLexeme(cursor, true, true);
  }
  return lexeme;
}

std::string ReadFigureLists(const char*& cursor, TChessboard& position, bool bMayBeEmpty) {
  // The lexeme that ended the White list is already the Black identifier, so it is checked here
  // and not read again.
  const std::string afterWhite = ToUpperAscii(ReadFigureList(cursor, position, WHITE, bMayBeEmpty));
  if (afterWhite != "B" && afterWhite != "BL" && afterWhite != "BLACK")
    throw std::string("Black figures identifier expected (B, BL or BLACK).");
  return ReadFigureList(cursor, position, BLACK, bMayBeEmpty);
}

bool IsDescriptionKeyword(std::string_view upper) { return upper == "D" || upper == "DESC" || upper == "DESCRIPTION"; }
bool IsWhiteListKeyword(std::string_view upper) { return upper == "W" || upper == "WH" || upper == "WHITE"; }

// Refusing both slashes, the colon and the two dot names keeps the name from leading to another
// folder or drive.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos;
}

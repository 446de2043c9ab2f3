#pragma once
// The lexer of problem texts, and the pieces of problem texts read alike: the
// problem file and the bracketed problem text of the clipboard read their
// lexemes, descriptions, tags and special lines here.
//
// Lexemes: an identifier (an ASCII letter or digit followed by ASCII letters,
// digits, '^' and '_'), or any other single character except '/'. Blanks
// (space, tab, line feed, carriage return, 0xA0) separate lexemes. "/*...*/"
// and "//..." are comments; a lone '/' is an error. Where asked for, a line
// comment beginning "//!", "//#", "//@SortIndications" or "//@tmpreg=" is a
// special line: one lexeme holding the comment up to its line end.
//
// The text is zero-terminated; every reader takes the cursor by reference and
// leaves it after what it consumed (unchanged when it consumed nothing).
// Errors are thrown as std::string; a message that quotes the text quotes
// it through EchoedToken.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* UNEXPECTED_END_OF_FILE = "Unexpected end of file.";

// A piece of the text read as an error message quotes it: whole up to
// ECHOED_TOKEN_BYTES, else cut there between whole UTF-8 characters and
// ended by "…", so that a token of 100 MB makes a message of a line.
constexpr size_t ECHOED_TOKEN_BYTES = 60;
std::string EchoedToken(std::string_view token);

// Where the next lexeme begins: after the blanks and the comments, which
// with bKeepSpecialLines leave the special lines. When no lexeme follows:
// the end of the text, or the comment that the end cuts off ("/*" without
// its close, "//" without a line end).
const char* SkipToLexeme(const char* cursor, bool bKeepSpecialLines);

// The next lexeme. At the end of the text: "" without consuming, or the
// end-of-file error when bFailAtEnd.
std::string ScanLexeme(const char*& cursor, bool bFailAtEnd, bool bKeepSpecialLines);

// ScanLexeme cut before its first carriage return. Every lexeme of the
// problem texts is read through this.
std::string NextLexeme(const char*& cursor, bool bFailAtEnd, bool bKeepSpecialLines);

// A lexeme that must begin with an ASCII letter or digit.
std::string NextIdentifier(const char*& cursor);

// Blanks, then the ASCII letters, digits and '/' that follow (possibly none),
// then the blanks after them. The end of the text before the word or right
// after it is the end-of-file error. Comments are not recognised.
std::string NextFenWord(const char*& cursor);

// Spaces and tabs, then the characters up to the next space, tab, line feed
// or the end; "" when a line feed or the end comes first. The cursor stays on
// the character that ended the token.
std::string NextToken(const char*& cursor);

// Whether the next character after tabs, line feeds and spaces is '}'.
bool NextCharIsClosingBrace(const char* text);

// Cuts the text at every separator: the text before each separator is a
// piece (empty ones too), the rest after the last one a piece when not empty.
void SplitAtChar(std::string_view text, std::vector<std::string>& pieces, char separator);

// The value of the leading decimal digits; 0 without any. Values beyond the
// range of int64_t stop growing at its maximum, so range checks see them.
// The lexeme after the placement of a "FEN:" line. The line holds the
// placement only: a side to move after it ("w" or "b", as a whole FEN goes
// on) is refused with a message that says so.
std::string NextLexemeAfterPlacement(const char*& cursor, std::string_view placement);

int64_t LeadingNumber(std::string_view text);

// ASCII upper case; other bytes unchanged.
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

// Pieces of problem texts that the problem file and the bracketed problem
// text of the clipboard read alike. Errors are thrown as std::string, or as
// the ChessException and texts of the called readers.

class TChessboard;
class TProblem;

// A free text of a problem text as UTF-8: checked when the text is UTF-8
// (an ill-formed text is an error), else converted from Windows-1250.
std::string DecodeProblemText(std::string_view raw, bool bUtf8);

// The special lines between the header and the body, each only when the
// current lexeme opens it: the tags section, the variants section, the sort
// indications and the register line. Returns the first lexeme after them.
// Tags go into the problem's tag set only (the callers keep AllTags).
struct TSpecialLinesReading {
  bool bUtf8 = false;                   // the text is UTF-8, else Windows-1250
  bool bTranslateVariantNames = false;  // variant names are given in the user's language
};
std::string ReadProblemSpecialLines(TProblem& problem, const char*& cursor, std::string lexeme,
                                    TSpecialLinesReading reading);

// The position as lists, after the white-list keyword: ":" and the white
// figure items separated by ",", the black-list keyword, ":" and the black
// items. With bMayBeEmpty a list may be empty when "}" follows its colon.
// Returns the lexeme after the lists.
std::string ReadFigureLists(const char*& cursor, TChessboard& position, bool bMayBeEmpty);

bool IsDescriptionKeyword(std::string_view upper);
bool IsWhiteListKeyword(std::string_view upper);

// Whether a register file name is a plain file name: the register files lie
// in the register folder, and a name from a problem text must not lead out
// of it.
bool IsPlainFileName(std::string_view name);

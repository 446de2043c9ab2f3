#pragma once
// Small text helpers shared across the program: character classes and case
// of ASCII text, trimming and the short names built from texts, the segments
// of the description line, and the cleaning of pasted texts. Texts are UTF-8
// throughout; conversions to and from Windows-1250 are in platform/text.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Character classes of plain ASCII text, whatever the locale: texts of files,
// the clipboard and the user are UTF-8, whose other bytes are none of these.
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLetter(char c) { return IsAsciiLower(c) || IsAsciiUpper(c); }

// A copy without leading and trailing blanks (only the space character); a
// text of blanks gives "".
std::string TrimBlanks(std::string_view text);

// The value in decimal, read as a signed number, with "0" characters put in
// front up to minWidth characters (0: no padding).
std::string IntToZeroPaddedString(uint32_t value, uint16_t minWidth = 0);

// A text shorter than 2 characters with "0" put in front up to 2 ("" gives
// "00", "7" gives "07"); longer texts as they are.
std::string ZeroPadToTwo(std::string_view text);

// A flag word as the progress display shows it: lower-case hexadecimal and
// "h" ("240h").
std::string GlobalFlagsToHexText(uint32_t flags);

// Without leading and trailing occurrences of the character.
std::string TrimCharacter(std::string_view text, char32_t character);

// Removes every occurrence of the character.
void RemoveCharacter(std::string& text, char32_t character);

// Appends to fields every piece of the text between separators, empty
// pieces included, and the piece after the last separator; a text without
// separator is one field. The text counts up to its first zero character.
void SplitString(std::string_view text, char separator, std::vector<std::string>& fields);

// The 5-bit text form of a bit string: groups of five bits, least significant
// first (bit k is bit k % 8 of byte k / 8), each written as "0"-"9" or
// "a"-"v". Bits of the last group beyond bitCount are taken from the buffer
// as they are, so callers pass buffers whose unused bits are 0.
std::string ToAlphanum5(const uint8_t* bits, int bitCount);

// The case pattern of the letters of a text, one bit per letter in order
// (1 for upper case), in the 5-bit text form; "" when the text has no letter.
// File names built from case-sensitive texts carry it, so that names stay
// apart on file systems that ignore case.
std::string LetterCaseToAlphanum5(std::string_view text);

// The description line above the board is drawn in segments: plain text and
// links to online problem databases. When the line is shortened to fit, the
// segments must follow the shortened text so that the link areas stay right.
struct TDescriptionSegment {
  std::string m_wsText;       // visible text
  std::string m_sLink;        // address of the link; empty for plain text
  std::string m_wsSavedText;  // the visible text before abbreviation; empty until abbreviated
};

// Makes the segments spell the text. Segments whose texts in order are a
// prefix of it stay; the segment in which the text departs from them gets
// the rest of the text from its own start, and the segments after it go.
// Without bAllowLinks, a link among those that would go leaves everything
// unchanged and gives false; otherwise true.
bool TrimSegmentsToText(std::vector<TDescriptionSegment>& segments, std::string_view text, bool bAllowLinks);

// Splitting and cleaning of texts that come from outside: pasted move lists
// and downloaded messages.

// Cuts the text at every character of delimiters: the text before each
// delimiter is a piece, empty ones included; the rest after the last one is
// a piece only when it is not empty. An empty text gives no piece.
void SplitStringAtAnyOf(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters);

// A pasted move list without move numbers, comments in round brackets, line
// ends and the signs ! ? + x #: "1. e4 e5 2. Nf3+ (best) Nc6!" becomes
// " e4 e5  Nf3  Nc6". Castling "0-0" and the digits of squares stay.
std::string StripMoveTextDecorations(std::string_view text);

// A value with its text, as the main window keeps them side by side.
struct TValueAndText {
  uint64_t m_nValue = 0;
  std::string m_Text;
};

// Copies the value and duplicates the text into destination (its own text
// afterwards, whatever becomes of the source); returns destination.
TValueAndText& CopyValueAndText(TValueAndText& destination, const TValueAndText& source);

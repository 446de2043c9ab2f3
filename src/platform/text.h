#pragma once
// The program's texts and their encodings: conversion between UTF-8 and
// Windows-1250, and UTF-8 decoding that survives broken input.

#include <cstddef>
#include <string>
#include <string_view>

// Conversion between UTF-8, the program's text everywhere inside, and
// Windows-1250, the code page of problem files without the "UTF-8" marker
// and of the few files written in it.
//
// Both directions take any input and always give a result:
// - UTF-8 to 1250: a character the code page cannot show, and every
//   ill-formed piece of UTF-8, becomes '?' (the code page's default
//   character). Letters are never replaced by look-alikes.
// - 1250 to UTF-8: the five bytes the code page leaves undefined (0x81, 0x83,
//   0x88, 0x90, 0x98) become the control characters U+0081 ... U+0098 of the
//   same number, and those convert back to the same bytes, so any byte string
//   survives a round trip.
std::string Utf8ToCp1250(std::string_view utf8);
std::string Cp1250ToUtf8(std::string_view cp1250);

// UTF-8 decoding with the standard's rule for broken input: every maximal
// piece of an ill-formed sequence counts as one bad character (what becomes
// U+FFFD), so the text after it is decoded unchanged.
struct TUtf8Char {
  char32_t m_CodePoint;  // UTF8_BAD_CHAR when the bytes are ill-formed
  size_t m_nLength;      // bytes taken, at least 1
};

constexpr char32_t UTF8_BAD_CHAR = 0xFFFFFFFF;

// Decodes the character at the start of text (which must not be empty).
TUtf8Char DecodeUtf8Char(std::string_view text);

// The text with every bad character replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t codePoint);

// A text from outside cut for showing: at most maxBytes bytes of it, ended at
// a character boundary, and "…" after it when anything was cut.
std::string CutTextForShowing(std::string_view text, size_t maxBytes);

// A text from outside (a file, a command line) as a terminal or a message may
// show it: every control character (C0 and DEL as "\x1B", C1 as "\u009B")
// and every byte of ill-formed UTF-8 ("\xEF") is written escaped, so that
// nothing read can move the cursor, clear the screen or retitle the window.
// With TLineBreaks::Keep, line feeds and tabs stay as they are.
enum class TLineBreaks { Escape, Keep };
std::string EscapeControlCharacters(std::string_view text, TLineBreaks lineBreaks = TLineBreaks::Escape);

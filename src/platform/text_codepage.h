#pragma once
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

#include <string>
#include <string_view>

std::string Utf8ToCp1250(std::string_view utf8);
std::string Cp1250ToUtf8(std::string_view cp1250);

#pragma once
// Square names: "e4" and "E4" name square 28 (file + 8 * rank, a1 = 0).

#include <string>
#include <string_view>

// The square named by the first two characters (a letter a-h in either case,
// a digit 1-8; the rest is ignored). Throws the std::string
// "Error in String2Square() " followed by the whole text otherwise.
int String2Square(std::string_view text);
// "A1" .. "H8" for a square 0..63; the fallback (or "" without one) for any
// value with bit 6 or 7 set.
std::string Square2String(unsigned square, const char* fallback = nullptr);

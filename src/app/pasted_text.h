#pragma once
// Splitting and cleaning of texts that come from outside: pasted move lists
// and downloaded messages.

#include <string>
#include <string_view>
#include <vector>

// Cuts the text at every character of delimiters: the text before each
// delimiter is a piece, empty ones included; the rest after the last one is
// a piece only when it is not empty. An empty text gives no piece.
void SplitStringAtAnyOf(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters);

// A pasted move list without move numbers, comments in round brackets, line
// ends and the signs ! ? + x #: "1. e4 e5 2. Nf3+ (best) Nc6!" becomes
// " e4 e5  Nf3  Nc6". Castling "0-0" and the digits of squares stay.
std::string StripMoveTextDecorations(std::string_view text);

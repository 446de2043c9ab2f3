#pragma once
// Text routines of the reader of problem sources (texts copied from problem
// databases and tourney pages).

#include <string>
#include <string_view>

// The index of the first year-like match at or after start: a blank, '|',
// '(' or '/' followed by four characters that read like a year from 1000 to
// 2999 (the separator included in the match); -1 when there is none.
int FindYearInText(std::string_view text, int start);

// The word after the first ':' (from the start when there is none), leading
// blanks skipped, up to the next blank or the end.
std::string GetWordAfterColon(std::string_view text);

// The problem-database key of a source line: its last word when it is "P"
// followed by digits, "Y" and the last word when that is all digits, and "M"
// and the word after the colon when the text after a '(' (with a ')' after
// it) reads as a FEN; "" otherwise.
std::string GetProblemDatabaseKey(std::string_view text);

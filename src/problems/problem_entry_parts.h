#pragma once
// The two halves of one entry of a problem file, read by the problem-file
// reader: the header options and the body in braces.

#include <string>

class TProblem;

// Reads header options from the current lexeme on, up to the lexeme that ends
// the header ("{", "//#TAGS", "//!VARIANTS" or a special line "//@..."),
// which it returns.
std::string ReadHeaderOptions(TProblem& problem, const char*& cursor, std::string lexeme);

// Reads the body after its "{" up to and including its "}": description,
// position, played moves and the answer section.
void ReadProblemBody(TProblem& problem, const char*& cursor, bool bUtf8);

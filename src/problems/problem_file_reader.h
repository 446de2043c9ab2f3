#pragma once
// The problem-file reader: the text of a ".cp" file into problems of a
// collection. One bad entry refuses the whole file with a message that names
// the problem and the file; problems read before it stay in the collection,
// so callers that must not lose the open collection read into a scratch one.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "board/move.h"
#include "problems/problem_file.h"

// The option words of the default clauses ("//!default #n word") by n.
using TDefaultOptionMap = std::map<int, std::set<std::string>>;

// Reads the file (the one with "x" appended in the comment compatibility
// mode). A missing file is first created with one default problem when
// bCreateIfMissing. Throws the message as std::string.
void ReadProblemFile(const std::filesystem::path& path, TProblemCollection& collection, bool bCreateIfMissing);

// Reads the text of a problem file, line ends already LF or CR LF.
void ReadProblemFileText(std::string_view text, TProblemCollection& collection);

// One default clause, or nothing consumed and false.
bool ParseDefaultClause(const char*& cursor, TDefaultOptionMap& defaults);

// One entry into a fresh problem; the cursor after its closing brace.
const char* ParseProblem(TProblem& problem, const char* cursor, bool bUtf8, const TDefaultOptionMap& defaults);

// One played move of a Moves section ("e2-e4", "Ng1:f3", "e7-e8Q", "0-0" and
// "0-0-0" for the side to move), or nothing consumed and false when the next
// lexeme is no move.
bool ParsePlayedMove(const char*& cursor, TMove& move, bool bWhiteToMove);

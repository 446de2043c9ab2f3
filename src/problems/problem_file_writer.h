#pragma once
// The problem-file writer: the open collection into a ".cp" file in the
// layout the reader reads back unchanged, and new files with one default
// problem. A save keeps the previous file as ".BAK" and replaces the file
// only once the new text is complete on the disk.

#include <filesystem>
#include <string>

#include "problems/problem_file.h"

// Modes of CreateNewProblemFile.
constexpr int NEW_FILE_NEVER_OVERWRITE = 0;
constexpr int NEW_FILE_ASK_BEFORE_OVERWRITING = 1;
constexpr int NEW_FILE_OVERWRITE = 2;

// Writes the collection; in the comment compatibility mode two files, the
// full one under the name with "x" appended and one without move comments
// under the name without it. Throws "Error opening file: " + path.
void WriteProblemFile(const std::filesystem::path& path, const TProblemCollection& collection = g_ProblemFile.m_mapProblems);

// The text of a whole file ("UTF-8", then the entries in ascending id order,
// the scratch problem left out) and of one entry, with "\n" line ends.
std::string WriteProblemFileText(const TProblemCollection& collection, bool bWithComments);
std::string WriteProblemEntry(const TProblem& problem, bool bWithComments);

// A file holding one mate in 2 with the two kings, whose description invites
// the user to edit it. False when a file exists and may not be replaced, or a
// file could not be written.
bool CreateNewProblemFile(const std::filesystem::path& path, int mode);

// With bAdd appends "x" unless the path ends in one; else removes a final "x".
void SetCompatibilitySuffix(std::string& path, bool bAdd);

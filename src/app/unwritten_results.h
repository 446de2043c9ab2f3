#pragma once
// The results the program could not keep: a line of the program log or the
// regression log, a record of the solved-problems database, refused by a
// full disk or a folder the program may not write to. Each writer names the
// file where the write fails; the count tells the console at its end that a
// result was lost, which its exit status says (2).

#include <cstdint>
#include <string>

// A result or a log line that could not be written.
void NoteUnwrittenResult();
// How many since the program started.
uint64_t UnwrittenResultCount();

// "Error writing to file PATH", in the interface language.
std::string WritingFailedText(const std::string& path);

#pragma once
// The program log "rarovORO.log": the start and end of every run, one line
// per finished solving run and the notes of a few tools. Every line is
// appended on its own, opening and closing the file, so the log survives a
// crash, can be read while the program runs and is shared by all instances
// started in the same folder; the process id in each line tells them apart.
//
// A line: the local time as "YYYY-MM-DD hh:mm:ss", ", ", the process id,
// ": ", the message. A line the log cannot take (a full disk, a folder the
// program may not write to) counts as an unwritten result
// (app/unwritten_results.h) and is told, once until a line is written
// again; a symbolic link planted at its name is never followed.
//
// Beside it: the program's version and build number.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

class TWallClock;

// Empty until the start-up sets it; nothing is written before.
extern std::filesystem::path g_wsProgramLogPath;

// Appends the text as it is; false when the log could not take it.
bool WriteProgramLog(std::string_view text);
// Appends the format with its "%s" replaced by the argument ("%%" gives "%").
bool WriteProgramLog(std::string_view format, std::string_view argument);

// The local time of a log line, "YYYY-MM-DD hh:mm:ss".
std::string LocalTimeText(std::time_t now);

// The clock that dates the lines; null puts the system's back. For tests.
void SetProgramLogClock(const TWallClock* clock);

// The program's version and build number, as the log names, the crash
// report and the solved-problems database record them.
constexpr const char* PROGRAM_VERSION_TEXT = "8.0.0";
constexpr const char* PROGRAM_VERSION_UNDERSCORED = "8_0_0";
constexpr uint32_t PROGRAM_BUILD_NUMBER = 1004;

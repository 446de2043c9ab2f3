#pragma once
// The program's version and build number, as the log names, the crash
// report and the solved-problems database record them.

#include <cstdint>

constexpr const char* PROGRAM_VERSION_TEXT = "8.0.0";
constexpr const char* PROGRAM_VERSION_UNDERSCORED = "8_0_0";
constexpr uint32_t PROGRAM_BUILD_NUMBER = 1004;

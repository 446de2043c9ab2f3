#pragma once
// The current directory when the program started: the base of the settings
// file, the program log and the program's other relative files, which stay
// where they are when the program later changes its current directory.

#include <filesystem>

// Written only at start-up (and by tests) before other threads read it.
extern std::filesystem::path g_wszStartDirectory;

// The settings file: the start directory + "options.ini".
std::filesystem::path GetOptionsIniPath();

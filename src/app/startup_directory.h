#pragma once
// The current directory when the program started: the base of the program's
// relative folders (auto-save, solved-problem databases, caches), which must
// not move when the program later changes its current directory.

#include <filesystem>

extern std::filesystem::path g_wsStartupDirectory;

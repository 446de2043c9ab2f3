#pragma once
// Keeping the previous version of a file the program replaces.

#include <filesystem>

// Keeps a copy of an existing file (a folder counts as missing) under the
// path + ".BAK", replacing an older one; when that name cannot be freed, the
// first free name of path + ".BAK" + 1, 2, 3 ... The file itself stays in
// place until its replacement is complete. Errors are ignored.
void BackupProblemFileAsBak(const std::filesystem::path& path);

// Renames, retrying a failed attempt up to `retries` times after sleeps of
// 0, 100, 200 ... ms (a file another program holds open may be freed soon).
// True when renamed.
bool RenameFileWithRetry(const std::filesystem::path& from, const std::filesystem::path& to, int retries);

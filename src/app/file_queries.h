#pragma once
// Questions about files: existence, a whole file's bytes, and a remembered
// answer to whether a folder exists.

#include <filesystem>
#include <string>

// True when the path names something that exists and is not a folder.
bool FileExists(const std::filesystem::path& path);

// True when the path names an existing folder. The first answer for a path
// is remembered for the rest of the run (folders the program uses are not
// expected to come or go), so frequent callers ask the system once. Safe
// from any thread.
bool GetFileAttributesCached(const std::filesystem::path& path);

// The whole file into content. False, with content unchanged, when the file
// cannot be opened or read, or is empty.
bool ReadWholeFile(const std::filesystem::path& path, std::string& content);

#pragma once
// Widening a data file of 1-byte entries to 2-byte entries, for data whose
// values outgrow one byte.

#include <filesystem>

// Rewrites the data file with every byte as a 16-bit little-endian entry
// (the byte low, 0 high) and keeps the old file under the backup path; a
// file already at the backup path is first moved aside like a ".BAK" backup.
// The widened copy is written and flushed beside the data file before the
// two are swapped, so a failure or a crash never leaves the data file half
// written. False, with the data file unchanged, when anything fails.
bool ReplaceFileViaCopy(const std::filesystem::path& dataFile, const std::filesystem::path& backupFile);

#pragma once
// Replacing files without losing the old content: backups as ".BAK" and
// renames that retry while another program holds the file.

#include <string>

// When the path names an existing file (not a folder) renames it to path +
// ".BAK"; with bDeleteOlder an older ".BAK" is deleted first. When a ".BAK"
// of that name still exists, the digits 1, 2, ... are appended until the name
// is free. True when there was nothing to back up or the rename succeeded.
bool BackupFileAsBak(const std::string& path, bool bDeleteOlder);

// Keeps a copy of an existing file (a folder counts as missing) under the
// path + ".BAK", replacing an older one; when that name cannot be freed, the
// first free name of path + ".BAK" + 1, 2, ... The file itself stays in place
// until its replacement is complete, so a failed save loses nothing. Errors
// are ignored.
void BackupProblemFileAsBak(const std::string& path);

// Renames, replacing an existing target; a failed try is repeated up to
// `retries` times, sleeping i * 100 ms before try i. True on success.
bool RenameFileWithRetry(const std::string& from, const std::string& to, int retries);

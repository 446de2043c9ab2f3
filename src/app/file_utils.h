#pragma once
// The program's files: backups and retried renames, questions about files,
// the start directory with the settings file, problem files handed to a
// second instance and the widening of a data file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

// Replacing files without losing the old content: backups as ".BAK" and
// renames that retry while another program holds the file.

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

// Moves a file the program refused (a link, a pipe or a regular file) to
// path + ".refused", or, when that name is taken, to the first free one of
// path + ".refused" + 1, 2, ...: no backup and no later refusal takes such a
// name, so the file stays there until the user removes it. Nothing at the
// path, or a folder, stays as it is. The new path; empty when nothing moved.
std::string MoveRefusedFileAside(const std::string& path);

// The ".BAK" of a file the program reads back whole (a database), replacing
// an older one: a regular file within the reader's limits whose content
// `accept` takes is copied, as by BackupProblemFileAsBak; anything else at
// the name (a larger file, a link, a pipe, a content the reader refuses) is
// moved aside by MoveRefusedFileAside, unread or as read, never copied, and
// the older ".BAK" stays. A folder stays where it is.
void BackupReadBackFileAsBak(const std::string& path, const TFileReadLimits& limits,
                             bool (*accept)(const std::string& content));

// Renames, replacing an existing target; a failed try is repeated up to
// `retries` times, sleeping i * 100 ms before try i. True on success.
bool RenameFileWithRetry(const std::string& from, const std::string& to, int retries);

// Questions about files: existence, a whole file's bytes and size, a
// remembered answer to whether a folder exists, and an empty file made when
// missing.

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

// Size in bytes of the file, -1 when it cannot be opened or sized.
int64_t GetFileSizeByName(const std::string& path);
// Creates an empty file unless the path names an existing one; true when it
// created it.
bool CreateEmptyFileIfMissing(const std::string& path);

// The current directory when the program started: the base of the settings
// file, the program log and the program's other relative files, which stay
// where they are when the program later changes its current directory.
// Written only at start-up (and by tests) before other threads read it.
extern std::filesystem::path g_wszStartDirectory;

// The settings file: the start directory + "options.ini".
std::filesystem::path GetOptionsIniPath();

// A single problem written to a file of its own in the folder "tmp" of the
// current directory, to hand it to a second instance of the program.
// Creates "tmp/" + name + n + ".cp" (+ "x" with bAddX) for the first n from
// 1 whose file does not exist yet, creating the folder when needed. With a
// text the file holds the line "UTF-8", an empty line and the text, with
// CRLF line ends like every problem file; without one it stays empty. On
// success name becomes the file's path; false, with name unchanged, when the
// file cannot be created or written.
bool WriteUtf8TempFile(std::string& name, std::optional<std::string_view> text, bool bAddX);

// Widening a data file of 1-byte entries to 2-byte entries, for data whose
// values outgrow one byte.

// Rewrites the data file with every byte as a 16-bit little-endian entry
// (the byte low, 0 high) and keeps the old file under the backup path; a
// file already at the backup path is first moved aside like a ".BAK" backup.
// The widened copy is written and flushed beside the data file before the
// two are swapped, so a failure or a crash never leaves the data file half
// written. False, with the data file unchanged, when anything fails.
bool ReplaceFileViaCopy(const std::filesystem::path& dataFile, const std::filesystem::path& backupFile);

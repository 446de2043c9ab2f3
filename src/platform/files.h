#pragma once
// The program's files in folders that others may write to as well (the
// current folder, shared by several users or instances). What is read must
// be a regular file of bounded size, opened so that a pipe or a device at
// its name never blocks the reader; no write goes through a symbolic link
// planted at the file's name or into anything but a regular file; a file's
// whole content is replaced so that a crash or a full disk never leaves it
// half written; and runs sharing a log lose none of its entries.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// Reading.

// Whether a symbolic link at the file's name is read through: data a user
// keeps elsewhere may be linked in, while the program's own files (caches,
// databases) are never read through a link somebody planted.
enum class TLinkPolicy : uint8_t { Follow, Refuse };

// What a kind of file may be: its size bound and whether a link is read.
struct TFileReadLimits {
  uint64_t m_nMaxBytes = 0;
  TLinkPolicy m_Links = TLinkPolicy::Follow;
};

enum class TFileRead : uint8_t {
  Done,
  Missing,     // nothing at the name
  NotRegular,  // a pipe, a device, a folder, a socket
  Link,        // a symbolic link, refused by the limits
  TooLarge,    // above the limits' bound, or grown above it while read
  Failed,      // cannot be opened or read for another reason
};

// A file opened for reading in binary mode after the checks of the limits;
// its stream is null unless the result is Done. Closes the stream.
class TOpenedFile {
 public:
  TOpenedFile(TFileRead result, std::FILE* file) : m_Result(result), m_pFile(file, &std::fclose) {}
  TFileRead Result() const { return m_Result; }
  std::FILE* File() const { return m_pFile.get(); }
  // The stream, for the caller to close.
  std::FILE* Release() { return m_pFile.release(); }

 private:
  TFileRead m_Result;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_pFile;
};

// Opens the file without blocking (a pipe would wait for a writer) and
// refuses what is not a regular file within the limits.
TOpenedFile OpenRegularFile(const std::filesystem::path& file, const TFileReadLimits& limits);

// The whole file into content, with the checks of OpenRegularFile; the
// content is unchanged unless the answer is Done.
TFileRead ReadRegularFile(const std::filesystem::path& file, const TFileReadLimits& limits, std::string& content);

// Why the file was refused, for a message: "not a regular file", "a
// symbolic link", "larger than 1 MB", ...
std::string FileReadFailureText(TFileRead result, const TFileReadLimits& limits);

// Writing.

enum class TCreation : uint8_t {
  Truncate,  // an existing regular file is emptied
  New,       // the file must not exist yet
};

// The file opened for writing in binary mode ("wb"), created when missing,
// but never through a symbolic link at its name nor into a pipe or a device;
// null when it cannot be opened.
std::FILE* OpenForWriting(const std::filesystem::path& file, TCreation creation = TCreation::Truncate);

// Appends the text with one write in append mode, so that texts of other
// threads and processes land before or after it, never inside it; creates
// the file when missing. Never through a symbolic link at the file's name.
// False when the text could not be written whole.
bool AppendToFile(const std::filesystem::path& file, std::string_view text);

// The file opened for appending as fopen's mode "a" opens it, but never
// through a symbolic link at the file's name nor into a pipe or a device;
// null when it cannot be opened.
std::FILE* OpenForAppending(const std::filesystem::path& file);

// Logs that several runs (threads or processes) write at once: each entry is
// appended with one write, and a run that starts while no other holds the
// log moves the log of before it to its ".BAK" (replacing an older one),
// under a lock on the log (flock), so that no run's entries are moved away
// or lost.

// AppendToFile, under a shared lock on the log, so that no rotation falls
// between the log's opening and its entry.
bool AppendToSharedLog(const std::filesystem::path& log, std::string_view text);

// A run of the log's writers, from construction to destruction: the first
// of the runs at once rotates the log, the others find it held and keep it.
class TSharedLogRun {
 public:
  explicit TSharedLogRun(const std::filesystem::path& log);
  ~TSharedLogRun();
  TSharedLogRun(const TSharedLogRun&) = delete;
  TSharedLogRun& operator=(const TSharedLogRun&) = delete;

 private:
  int m_nDescriptor = -1;  // holds the shared lock of the run
};

// The sibling a replacement of the file is written to: its path + "." + the
// process id + ".partial", so that two processes replacing one file never
// write into each other's sibling.
std::filesystem::path PartialFilePath(const std::filesystem::path& target);

// A replacement of a file's whole content. It is written to its sibling,
// created anew (a stale one is removed first; a symbolic link or a folder in
// its place makes the creation fail), and put in place by Commit: synced to
// the disk, then renamed over the target. Until then the target stays as it
// was; a replacement dropped without Commit removes its sibling.
class TPartialFile {
 public:
  explicit TPartialFile(const std::filesystem::path& target);
  ~TPartialFile();
  TPartialFile(const TPartialFile&) = delete;
  TPartialFile& operator=(const TPartialFile&) = delete;

  // False when the sibling could not be created.
  bool IsOpen() const { return m_nDescriptor >= 0; }
  // Where the content goes; writes fail while the sibling is not open.
  std::ostream& Stream() { return m_Stream; }
  // False, with the target unchanged and the sibling removed, when anything
  // fails, an earlier write included. A new target gets the permissions the
  // umask allows, a replaced one keeps its own.
  bool Commit();

 private:
  class TBuffer;
  void Discard();

  std::filesystem::path m_Target;
  std::filesystem::path m_Partial;
  int m_nDescriptor = -1;
  std::unique_ptr<TBuffer> m_pBuffer;
  std::ostream m_Stream;
};

// The file's whole content replaced by the text through a TPartialFile.
bool ReplaceFileText(const std::filesystem::path& file, std::string_view text);

// Renames what is at `from` (a link stays a link, a pipe a pipe) to `to`,
// never over something already there. False when `to` exists (errno
// EEXIST) or the rename fails.
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

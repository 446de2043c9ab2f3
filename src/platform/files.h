#pragma once
// Writing the program's files in folders that others may write to as well
// (the current folder, shared by several users or instances): no write goes
// through a symbolic link planted at the file's name, and a file's whole
// content is replaced so that a crash or a full disk never leaves it half
// written.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string_view>

// Appends the text with one write in append mode, so that texts of other
// threads and processes land before or after it, never inside it; creates
// the file when missing. Never through a symbolic link at the file's name.
// False when the text could not be written whole.
bool AppendToFile(const std::filesystem::path& file, std::string_view text);

// The file opened for appending as fopen's mode "a" opens it, but never
// through a symbolic link at the file's name; null when it cannot be opened.
std::FILE* OpenForAppending(const std::filesystem::path& file);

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

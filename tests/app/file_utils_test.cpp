/*
 * Exercises the file helpers on real files in a folder made for each test: backups, renames,
 * reading, sizes, numbered temporary files and the widening of a data file. The tests look at the
 * bytes left on disk as well as at the results, and in the failing cases at what must have stayed
 * unchanged. The last test plants links, a pipe and a device at the names the helpers use.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/file_utils.h"
#include "platform/files.h"
#include "support/hostile_files.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

class FileUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("corvanel_files");
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  fs::path Path(const std::string& name) const { return m_Folder / name; }
  // Binary here and in Read, so that line ends and zero bytes are compared exactly as stored.
  void Write(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_Folder;
};

// With ".BAK" and ".BAK1" taken, the file moves to ".BAK2" and the older backups keep their
// contents.
TEST_F(FileUtils, BackupTakesTheFirstFreeName) {
  const fs::path file = Path("collection.cp");
  Write(file, "new");
  Write(Path("collection.cp.BAK"), "old");
  Write(Path("collection.cp.BAK1"), "older");
  ASSERT_TRUE(BackupFileAsBak(file.string(), false));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(Read(Path("collection.cp.BAK2")), "new");
  EXPECT_EQ(Read(Path("collection.cp.BAK")), "old");

  Write(file, "newer");
  ASSERT_TRUE(BackupFileAsBak(file.string(), true));  // the old ".BAK" goes first
  EXPECT_EQ(Read(Path("collection.cp.BAK")), "newer");
  // With the flag set, the plain ".BAK" name is reused and the numbering does not go on to 3.
  EXPECT_FALSE(fs::exists(Path("collection.cp.BAK3")));

  fs::create_directory(Path("folder"));
  EXPECT_TRUE(BackupFileAsBak(Path("folder").string(), false));  // a folder counts as missing
  EXPECT_TRUE(fs::is_directory(Path("folder")));
}

TEST_F(FileUtils, RenameWithoutRetriesTriesOnce) {
  // A missing source fails with zero retries, while the rename below succeeds, so the count
  // excludes the first attempt.
  EXPECT_FALSE(RenameFileWithRetry(Path("missing").string(), Path("target").string(), 0));
  Write(Path("source"), "x");
  EXPECT_TRUE(RenameFileWithRetry(Path("source").string(), Path("target").string(), 0));
  EXPECT_EQ(Read(Path("target")), "x");
}

TEST_F(FileUtils, ExistenceOfFilesAndFolders) {
  Write(Path("file"), "x");
  fs::create_directory(Path("folder"));
  EXPECT_TRUE(FileExists(Path("file")));
  EXPECT_FALSE(FileExists(Path("folder")));
  EXPECT_FALSE(FileExists(Path("missing")));

  // Despite its name, the call answers whether the path is a folder: false for the file, true for
  // the folder.
  EXPECT_FALSE(GetFileAttributesCached(Path("file")));
  EXPECT_TRUE(GetFileAttributesCached(Path("folder")));
  fs::remove(Path("folder"));
  // The folder is gone by now, so a caller must not use this to learn about changes made while the
  // program runs.
  EXPECT_TRUE(GetFileAttributesCached(Path("folder")));  // the first answer is kept
}

TEST_F(FileUtils, ReadWholeFileRefusesMissingAndEmptyFiles) {
  // The explicit length keeps the zero byte inside the string; without it the literal would end
  // after "a".
  Write(Path("data"), std::string("a\0b\r\n", 5));
  std::string content = "before";
  ASSERT_TRUE(ReadWholeFile(Path("data"), content));
  EXPECT_EQ(content, std::string("a\0b\r\n", 5));

  content = "before";
  Write(Path("empty"), "");
  EXPECT_FALSE(ReadWholeFile(Path("empty"), content));
  EXPECT_FALSE(ReadWholeFile(Path("missing"), content));
  EXPECT_FALSE(ReadWholeFile(m_Folder, content));
  // The three refusals leave the caller's string as it was, so old content must not be taken for a
  // successful read.
  EXPECT_EQ(content, "before");
}

TEST_F(FileUtils, SizeAndCreationOfFiles) {
  const std::string missing = Path("missing").string(), existing = Path("existing").string();
  // -1 stands for "no regular file" and differs from 0, the size of a file that exists and is
  // empty.
  EXPECT_EQ(GetFileSizeByName(missing), -1);
  EXPECT_EQ(GetFileSizeByName(m_Folder.string()), -1);
  EXPECT_TRUE(CreateEmptyFileIfMissing(missing));
  EXPECT_EQ(GetFileSizeByName(missing), 0);
  Write(existing, "keep");
  // False means that nothing was created; the existing four bytes must survive.
  EXPECT_FALSE(CreateEmptyFileIfMissing(existing));
  EXPECT_EQ(GetFileSizeByName(existing), 4);
}

TEST_F(FileUtils, TempProblemFilesTakeTheNextFreeNumber) {
  const fs::path saved = fs::current_path();
  // The helper writes to "tmp" relative to the current folder, so the test moves there. The old
  // folder is restored before the first assertion, because a failed ASSERT leaves the test at once
  // and TearDown then removes this folder.
  fs::current_path(m_Folder);
  std::string first = "problem_12_";
  std::string second = first;
  std::string third = first;
  std::string empty = first;
  // Each name goes in as a prefix and comes back as the full relative path. The order matters, as
  // the numbers depend on the files already there.
  const bool written = WriteUtf8TempFile(first, "Kb1 Qc2\nka8", false) && WriteUtf8TempFile(second, "x", false) &&
                       WriteUtf8TempFile(third, "y\r\nz", true) && WriteUtf8TempFile(empty, std::nullopt, false);
  fs::current_path(saved);
  ASSERT_TRUE(written);
  EXPECT_EQ(first, "tmp/problem_12_1.cp");
  EXPECT_EQ(second, "tmp/problem_12_2.cp");
  EXPECT_EQ(third, "tmp/problem_12_1.cpx");
  // The ".cpx" file took 1 in a numbering of its own, so the next ".cp" after 1 and 2 is 3.
  EXPECT_EQ(empty, "tmp/problem_12_3.cp");
  // The text is preceded by a "UTF-8" line and a blank one, and a lone line feed becomes "\r\n";
  // the next check shows that an existing "\r\n" is not doubled.
  EXPECT_EQ(Read(m_Folder / first), "UTF-8\r\n\r\nKb1 Qc2\r\nka8");
  EXPECT_EQ(Read(m_Folder / third), "UTF-8\r\n\r\ny\r\nz");
  // No text at all gives a file of zero bytes, without the heading.
  EXPECT_EQ(Read(m_Folder / empty), "");
}

TEST_F(FileUtils, TempProblemFileFailsWithoutAFolder) {
  const fs::path saved = fs::current_path();
  fs::current_path(m_Folder);
  Write("tmp", "a file where the folder should be");
  std::string name = "problem_";
  const bool written = WriteUtf8TempFile(name, "x", false);
  fs::current_path(saved);
  EXPECT_FALSE(written);
  // On failure the prefix is returned unchanged, with no number or folder added.
  EXPECT_EQ(name, "problem_");
}

TEST_F(FileUtils, WideningKeepsTheOldFileAsBackup) {
  const fs::path data = Path("register.dat");
  const fs::path backup = Path("register.dat.old");
  Write(data, std::string("\x01\xFF\x00", 3));
  Write(backup, "previous backup");
  ASSERT_TRUE(ReplaceFileViaCopy(data, backup));
  // Each byte becomes two, the low one first and a zero after it: 01 FF 00 turns into 01 00 FF 00
  // 00 00.
  EXPECT_EQ(Read(data), std::string("\x01\x00\xFF\x00\x00\x00", 6));
  EXPECT_EQ(Read(backup), std::string("\x01\xFF\x00", 3));
  // A backup already at the target name is itself moved aside and not overwritten.
  EXPECT_EQ(Read(Path("register.dat.old.BAK")), "previous backup");
  // The widened copy is built under a partial name, which must be gone after the swap.
  EXPECT_FALSE(fs::exists(PartialFilePath(data)));
}

TEST_F(FileUtils, FailedWideningLeavesTheDataFile) {
  EXPECT_FALSE(ReplaceFileViaCopy(Path("missing.dat"), Path("missing.dat.old")));
  EXPECT_FALSE(fs::exists(Path("missing.dat")));

  // The backup name is taken by a folder: the swap fails before the data file moves.
  const fs::path data = Path("register.dat");
  Write(data, "ab");
  // The folder is given content, so it can be neither replaced by a rename nor removed as an empty
  // one.
  fs::create_directories(Path("backup") / "inside");
  EXPECT_FALSE(ReplaceFileViaCopy(data, Path("backup")));
  EXPECT_EQ(Read(data), "ab");
  EXPECT_FALSE(fs::exists(PartialFilePath(data)));
}

// Files made or widened here follow no link planted at their names, and a
// pipe or a device in place of a file read or sized is refused at once.
TEST_F(FileUtils, NoLinkIsFollowedAndNothingButARegularFileIsRead) {
  // Opening a pipe without a writer can block for good; the guard limits how long the test may
  // hang.
  THangGuard guard(60);
  Write(Path("victim"), "precious");
  const fs::path data = Path("register.dat");
  Write(data, "ab");
  // The link sits at the partial name the widening writes to; followed, it would overwrite
  // "victim".
  PlantHostileFile(PartialFilePath(data), THostileFile::Link, 0, Path("victim"));
  ASSERT_TRUE(ReplaceFileViaCopy(data, Path("register.dat.old")));
  EXPECT_EQ(Read(data), std::string("a\0b\0", 4));
  PlantHostileFile(Path("dangling"), THostileFile::Link, 0, Path("made through the link"));
  // The link's target does not exist, so a plain existence test would call the name free and
  // create the file through the link.
  EXPECT_FALSE(CreateEmptyFileIfMissing(Path("dangling").string()));
  EXPECT_FALSE(fs::exists(Path("made through the link")));
  EXPECT_EQ(Read(Path("victim")), "precious");

  PlantHostileFile(Path("pipe"), THostileFile::Pipe);
  PlantHostileFile(Path("zero"), THostileFile::LinkToZero);
  for (const char* name : {"pipe", "zero"}) {
    SCOPED_TRACE(name);
    std::string content = "before";
    EXPECT_FALSE(ReadWholeFile(Path(name), content));
    EXPECT_EQ(GetFileSizeByName(Path(name).string()), -1);
    EXPECT_FALSE(ReplaceFileViaCopy(Path(name), Path("backup")));
  }
}

}  // namespace

// Files in folders where others may write too: what is read must be a
// regular file of bounded size and never blocks the reader; links planted at
// the names of written files are never followed, a replacement leaves the
// old file or the new one whole, and runs sharing a log lose none of its
// entries.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "support/hostile_files.h"
#include "support/test_folder.h"

namespace {

namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("corvanel_files");
    m_Victim = m_Folder / "victim";
    std::ofstream(m_Victim) << "precious\n";
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  // Closes the stream: whether there was one.
  static bool Opened(std::FILE* file) {
    if (file) std::fclose(file);
    return file != nullptr;
  }
  static std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_Folder;
  fs::path m_Victim;
};

TEST_F(Files, ReadingRefusesWhatIsNoRegularFileWithinTheLimit) {
  THangGuard guard(60);
  const TFileReadLimits follow{.m_nMaxBytes = 16};
  const TFileReadLimits refuseLinks{.m_nMaxBytes = 16, .m_Links = TLinkPolicy::Refuse};
  for (const THostileFile kind : {THostileFile::Pipe, THostileFile::LinkToZero, THostileFile::Huge, THostileFile::Link})
    PlantHostileFile(m_Folder / HostileFileName(kind), kind, 17, m_Victim);
  std::ofstream(m_Folder / "sixteen") << "0123456789abcdef";
  struct TCase {
    const char* m_sName;
    TFileReadLimits m_Limits;
    TFileRead m_Read;
    const char* m_sContent;  // when Done
  };
  const TCase cases[] = {
      {"pipe", follow, TFileRead::NotRegular, nullptr},
      {"zero-link", follow, TFileRead::NotRegular, nullptr},
      {"huge", follow, TFileRead::TooLarge, nullptr},
      {"link", follow, TFileRead::Done, "precious\n"},
      {"link", refuseLinks, TFileRead::Link, nullptr},
      {"sixteen", refuseLinks, TFileRead::Done, "0123456789abcdef"},
      {"missing", follow, TFileRead::Missing, nullptr},
      {".", follow, TFileRead::NotRegular, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_sName);
    std::string content = "before";
    EXPECT_EQ(ReadRegularFile(m_Folder / c.m_sName, c.m_Limits, content), c.m_Read);
    EXPECT_EQ(content, c.m_sContent ? c.m_sContent : "before");
    const TOpenedFile opened = OpenRegularFile(m_Folder / c.m_sName, c.m_Limits);
    EXPECT_EQ(opened.Result(), c.m_Read);
    EXPECT_EQ(opened.File() != nullptr, c.m_Read == TFileRead::Done);
  }
  EXPECT_EQ(FileReadFailureText(TFileRead::TooLarge, {.m_nMaxBytes = 256 << 20}), "larger than 256 MB");
  EXPECT_EQ(FileReadFailureText(TFileRead::TooLarge, {.m_nMaxBytes = 64 << 10}), "larger than 64 KB");
  EXPECT_EQ(FileReadFailureText(TFileRead::NotRegular, follow), "not a regular file");
}

TEST_F(Files, NoWriteFollowsALinkPlantedAtTheName) {
  const fs::path log = m_Folder / "some.log";
  const fs::path target = m_Folder / "data.bin";
  struct TCase {
    const char* m_sName;
    fs::path m_Link;                  // planted, pointing at the victim
    std::function<bool()> m_fnWrite;  // true when the write went through
    bool m_bWritten;
  };
  const TCase cases[] = {
      {"append", log, [&] { return AppendToFile(log, "line\n"); }, false},
      {"open for appending",
       log,
       [&] {
         return Opened(OpenForAppending(log));
       },
       false},
      {"open for writing", target, [&] { return Opened(OpenForWriting(target)); }, false},
      {"open a new file", target, [&] { return Opened(OpenForWriting(target, TCreation::New)); }, false},
      // The stale link is removed and the sibling made anew beside it.
      {"replace", PartialFilePath(target), [&] { return ReplaceFileText(target, "new\n"); }, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_sName);
    fs::remove(c.m_Link);
    fs::create_symlink(m_Victim, c.m_Link);
    EXPECT_EQ(c.m_fnWrite(), c.m_bWritten);
    EXPECT_EQ(Text(m_Victim), "precious\n");
  }
  EXPECT_EQ(Text(target), "new\n");
  EXPECT_FALSE(fs::exists(PartialFilePath(target)));
}

TEST_F(Files, AFailedReplacementLeavesTheFileAndNoSibling) {
  const fs::path target = m_Folder / "data.bin";
  ASSERT_TRUE(ReplaceFileText(target, "old\n"));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

  {
    TPartialFile dropped(target);
    dropped.Stream() << "never committed";
  }
  EXPECT_FALSE(fs::exists(PartialFilePath(target)));

  fs::create_directory(PartialFilePath(target));  // the sibling cannot be created
  TPartialFile blocked(target);
  EXPECT_FALSE(blocked.IsOpen());
  blocked.Stream() << "lost";
  EXPECT_FALSE(blocked.Commit());
  EXPECT_EQ(Text(target), "old\n");
  fs::remove(PartialFilePath(target));

  ASSERT_TRUE(ReplaceFileText(target, "new\n"));
  EXPECT_EQ(Text(target), "new\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A pipe or a device at a written file's name is refused at once: opening a
// pipe for writing would wait for a reader.
TEST_F(Files, NoWriteGoesToWhatIsNoRegularFile) {
  THangGuard guard(60);
  PlantHostileFile(m_Folder / "pipe", THostileFile::Pipe);
  PlantHostileFile(m_Folder / "zero", THostileFile::LinkToZero);
  for (const char* name : {"pipe", "zero"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(AppendToFile(m_Folder / name, "text\n"));
    EXPECT_FALSE(Opened(OpenForWriting(m_Folder / name)));
  }
  EXPECT_TRUE(Opened(OpenForWriting(m_Folder / "new", TCreation::New)));
  EXPECT_FALSE(Opened(OpenForWriting(m_Folder / "new", TCreation::New)));
  std::ofstream(m_Folder / "old") << "old";
  EXPECT_TRUE(Opened(OpenForWriting(m_Folder / "old")));
  EXPECT_EQ(Text(m_Folder / "old"), "");
}

// Runs in several processes start one after the other while the earlier ones
// still write: the log of before them moves to ".BAK" once, and no entry of
// any run is lost or broken up.
TEST_F(Files, RunsSharingALogLoseNoEntry) {
  THangGuard guard(120);
  const fs::path log = m_Folder / "shared.log";
  const fs::path backup = log.string() + ".BAK";
  std::ofstream(log) << "before\n";
  constexpr int RUNS = 6, ENTRIES = 40;
  // Gates: the runs start together, and each writes its second half only
  // once all of them hold the log, so that they overlap.
  int go[2], started[2], finish[2];
  ASSERT_TRUE(pipe(go) == 0 && pipe(started) == 0 && pipe(finish) == 0);
  auto append = [&](int run, int from, int to) {
    for (int entry = from; entry < to; ++entry) {
      const std::string text = "run " + std::to_string(run) + " entry " + std::to_string(entry) + "\n\tsecond line\n";
      if (!AppendToSharedLog(log, text)) _exit(2);
      usleep(500);
    }
  };
  std::vector<pid_t> children;
  for (int run = 0; run < RUNS; ++run) {
    const pid_t child = fork();
    if (child == 0) {
      char byte;
      close(go[1]);
      close(finish[1]);
      if (read(go[0], &byte, 1) != 0) _exit(3);
      usleep(useconds_t(run) * 5000);
      {
        TSharedLogRun hold(log);
        if (write(started[1], "s", 1) != 1) _exit(3);
        append(run, 0, ENTRIES / 2);
        if (read(finish[0], &byte, 1) != 0) _exit(3);
        append(run, ENTRIES / 2, ENTRIES);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(go[1]);
  for (int run = 0; run < RUNS; ++run) {
    char byte;
    ASSERT_EQ(read(started[0], &byte, 1), 1);
  }
  close(finish[1]);
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (int descriptor : {go[0], started[0], started[1], finish[0]}) close(descriptor);

  std::map<std::string, int> seen;
  std::istringstream lines(Text(backup) + Text(log));
  for (std::string line; std::getline(lines, line);) {
    if (line != "before") {
      std::string second;
      ASSERT_TRUE(std::getline(lines, second)) << line;
      EXPECT_EQ(second, "\tsecond line") << line;
    }
    ++seen[line];
  }
  EXPECT_EQ(seen.size(), size_t(RUNS * ENTRIES + 1));
  for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
  EXPECT_EQ(Text(backup), "before\n");
}

}  // namespace

// Files written where others may write too: links planted at their names are
// never followed, and a replacement leaves the old file or the new one whole.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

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

  static std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path m_Folder;
  fs::path m_Victim;
};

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
         std::FILE* file = OpenForAppending(log);
         if (file) std::fclose(file);
         return file != nullptr;
       },
       false},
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

}  // namespace

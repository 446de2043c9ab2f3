// The desktop program's start: the command line, and the user's folder that
// the desktop entry's start works in.

#include "window/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "support/test_folder.h"
#include "view/exchange/outside_links.h"

namespace {

TCommandLine Read(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "corvanel");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return ReadCommandLine(int(argv.size()), argv.data());
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// The whole command line is the path; the desktop entry's first argument
// moves the program to the user's folder, a relative path then taken from
// the folder it was started in. Only the first argument counts so.
TEST(ApplicationStart, TheCommandLineNamesTheFileAndTheUsersFolder) {
  const std::string here = std::filesystem::current_path().string();
  struct TCase {
    std::vector<std::string> m_vArguments;
    std::string m_sPath;
    bool m_bUserFolder;
  };
  const TCase cases[] = {
      {{}, "", false},
      {{"my", "problems.cp"}, "my problems.cp", false},
      {{"--user-folder"}, "", true},
      {{"--user-folder", "/home/u/a b.cp"}, "/home/u/a b.cp", true},
      {{"--user-folder", "a.cp"}, here + "/a.cp", true},
      {{"a.cp", "--user-folder"}, "a.cp --user-folder", false},
  };
  for (const TCase& test : cases) {
    const TCommandLine line = Read(test.m_vArguments);
    EXPECT_EQ(line.m_sPath, test.m_sPath);
    EXPECT_EQ(line.m_bUserFolder, test.m_bUserFolder) << test.m_sPath;
  }
}

// $XDG_DATA_HOME/corvanel, else ~/.local/share/corvanel: a relative or empty
// XDG_DATA_HOME counts as unset, and without an absolute home there is none.
TEST(ApplicationStart, TheUsersFolderFollowsTheXdgRule) {
  struct TCase {
    const char* m_sXdgDataHome;
    const char* m_sHome;
    std::optional<std::filesystem::path> m_Folder;
  };
  const TCase cases[] = {
      {"/data", "/home/u", "/data/corvanel"},
      {nullptr, "/home/u", "/home/u/.local/share/corvanel"},
      {"", "/home/u", "/home/u/.local/share/corvanel"},
      {"data", "/home/u", "/home/u/.local/share/corvanel"},
      {nullptr, nullptr, std::nullopt},
      {"data", "home", std::nullopt},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(UserDataFolder(test.m_sXdgDataHome, test.m_sHome), test.m_Folder)
        << (test.m_sXdgDataHome ? test.m_sXdgDataHome : "unset") << ", " << (test.m_sHome ? test.m_sHome : "unset");
}

// The first start makes the folder, only its user's, with a copy of the
// samples, and works there; a later start finds the folder and copies
// nothing again. A folder that cannot be made leaves the program where it
// started.
TEST(ApplicationStart, TheUsersFolderIsMadeOnceWithTheSamples) {
  const std::filesystem::path root = MakeTestFolder("user_folder"), started = std::filesystem::current_path();
  const std::filesystem::path bin = root / "prefix" / "bin", data = root / "prefix" / INSTALLED_DATA_FOLDER;
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(data);
  std::ofstream(data / SAMPLE_PROBLEMS_NAME) << "installed";
  const std::filesystem::path folder = root / "home" / ".local" / "share" / "corvanel";

  ASSERT_TRUE(EnterUserDataFolder(folder, bin));
  EXPECT_EQ(std::filesystem::current_path(), folder);
  EXPECT_EQ(ReadText(folder / SAMPLE_PROBLEMS_NAME), "installed");
  for (const auto& made : {root / "home" / ".local", folder}) {
    struct stat status {};
    ASSERT_EQ(::stat(made.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
  }
  std::filesystem::remove(folder / SAMPLE_PROBLEMS_NAME);
  std::filesystem::current_path(started);
  ASSERT_TRUE(EnterUserDataFolder(folder, bin));
  EXPECT_FALSE(std::filesystem::exists(folder / SAMPLE_PROBLEMS_NAME)) << "copied once";

  std::filesystem::current_path(started);
  std::ofstream(root / "file") << "not a folder";
  EXPECT_FALSE(EnterUserDataFolder(root / "file" / "corvanel", bin));
  EXPECT_EQ(std::filesystem::current_path(), started);
  std::filesystem::remove_all(root);
}

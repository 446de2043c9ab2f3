#include "support/test_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <system_error>
#include <vector>

namespace {

// Removes the folders a test made once it has passed. A test that ends with
// its working folder inside one of them is moved out first, so the process
// never goes on in a removed folder.
class TTestFolderSweeper : public ::testing::EmptyTestEventListener {
 public:
  void Add(const std::filesystem::path& folder) { m_Folders.push_back(folder); }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    if (!test.result()->Failed())
      for (const std::filesystem::path& folder : m_Folders) Remove(folder);
    m_Folders.clear();
  }

 private:
  static void Remove(const std::filesystem::path& folder) {
    std::error_code ignored;
    if (IsWithin(std::filesystem::current_path(ignored), folder))
      std::filesystem::current_path(folder.parent_path(), ignored);
    std::filesystem::remove_all(folder, ignored);
  }

  static bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
  }

  std::vector<std::filesystem::path> m_Folders;
};

// The sweeper joins the test program's listeners, which own it, at the first
// folder made.
TTestFolderSweeper& Sweeper() {
  static TTestFolderSweeper* const sweeper = [] {
    auto* made = new TTestFolderSweeper;
    ::testing::UnitTest::GetInstance()->listeners().Append(made);
    return made;
  }();
  return *sweeper;
}

// The working folders alive. A process that ends by exit, as a death test's
// child does, runs no destructor of its locals: its folders go at the exit.
struct TLiveWorkingFolders {
  std::vector<std::filesystem::path> m_Paths;
  ~TLiveWorkingFolders() {
    std::error_code ignored;
    for (const std::filesystem::path& path : m_Paths) std::filesystem::remove_all(path, ignored);
  }
};

std::vector<std::filesystem::path>& LiveWorkingFolders() {
  static TLiveWorkingFolders folders;
  return folders.m_Paths;
}

}  // namespace

std::filesystem::path MakeTestFolder(const std::string& prefix) {
  // A parameterised test's name holds a slash: one folder, not two.
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '-');
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(getpid()) + "_" + test);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Sweeper().Add(folder);
  return folder;
}

TTempWorkingDirectory::TTempWorkingDirectory() : m_Previous(std::filesystem::current_path()) {
  std::random_device random;
  do {
    m_Path = std::filesystem::temp_directory_path() /
             ("corvanel-working-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(m_Path));
  LiveWorkingFolders().push_back(m_Path);
  std::filesystem::current_path(m_Path);
}

TTempWorkingDirectory::~TTempWorkingDirectory() {
  std::filesystem::current_path(m_Previous);
  std::error_code ignored;
  std::filesystem::remove_all(m_Path, ignored);
  std::erase(LiveWorkingFolders(), m_Path);
}

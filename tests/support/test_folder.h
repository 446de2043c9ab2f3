#pragma once
// A fresh folder of a test's own under the system's temporary folder.

#include <filesystem>
#include <string>

// Empties and creates "<temp>/<prefix>_<process id>_<test name>", so tests
// that CTest runs as parallel processes never share files; returns its path.
// The folder goes when its test has passed; a failed test's folder stays for
// a look at what the test left there.
std::filesystem::path MakeTestFolder(const std::string& prefix);

// Makes a fresh temporary directory the current one for its lifetime, then
// goes back and removes it; one still alive when the process exits goes then.
class TTempWorkingDirectory {
 public:
  TTempWorkingDirectory();
  ~TTempWorkingDirectory();
  TTempWorkingDirectory(const TTempWorkingDirectory&) = delete;
  TTempWorkingDirectory& operator=(const TTempWorkingDirectory&) = delete;

  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Previous;
  std::filesystem::path m_Path;
};

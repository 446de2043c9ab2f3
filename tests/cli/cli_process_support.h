#pragma once
// corvanel-cli run as a process in a fresh temporary directory, which is the
// program's current directory and holds a settings file that keeps the
// online tablebase off.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct TCliResult {
  int m_nStatus;  // the exit status; -1 when the program did not exit
  std::string m_sOut;
  std::string m_sErr;
};

class CliProcess : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteFile(const std::string& name, const std::string& text);
  std::string ReadFile(const std::string& name);
  // Runs the program with the arguments (a shell word list) in the directory,
  // standard output into the file output (its text read back when it is
  // out.txt, the default).
  TCliResult Run(const std::string& arguments, const std::string& output = "out.txt");
  // Run, but the program is killed when it has not ended within the seconds
  // (the status is then 137), so that a run which hangs fails its test.
  TCliResult RunWithin(int seconds, const std::string& arguments);
  // Runs the program with the arguments and sends it the signal once its
  // first solving run has shown a second of progress on standard error. The
  // program starts with the signals' default dispositions, as from a
  // terminal.
  TCliResult RunAndSignalWhileSolving(const std::vector<std::string>& arguments, int signal);
  // Run, as on a full disk: no file the program writes may grow (the file
  // size limit 0, its signal ignored, so that each write fails as with no
  // space left), while standard output and error reach the test by pipes.
  TCliResult RunOnAFullDisk(const std::string& arguments);
  // Copies the bundled sample_problems.cp into the directory.
  void CopySampleProblems();

  std::filesystem::path m_Directory;
};

bool Contains(const std::string& text, const std::string& part);
// The number of judged result lines ("] Test #").
int CountTestLines(const std::string& output);

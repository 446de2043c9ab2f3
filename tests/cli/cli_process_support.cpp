#include "cli_process_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void CliProcess::SetUp() {
  std::random_device random;
  do {
    m_Directory =
        fs::temp_directory_path() / ("corvanel-cli-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  } while (!fs::create_directory(m_Directory));
  WriteFile("options.ini", "[chess]\nLichessLevels=-1\n");
}

void CliProcess::TearDown() {
  std::error_code ignored;
  fs::remove_all(m_Directory, ignored);
}

void CliProcess::WriteFile(const std::string& name, const std::string& text) {
  std::ofstream(m_Directory / name) << text;
}

std::string CliProcess::ReadFile(const std::string& name) {
  std::ifstream file(m_Directory / name);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

TCliResult CliProcess::Run(const std::string& arguments, const std::string& output) {
  const std::string command = "cd " + Quoted(m_Directory.string()) + " && " + Quoted(CORVANEL_CLI_PATH) + " " +
                              arguments + " >" + Quoted(output) + " 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output == "out.txt" ? ReadFile("out.txt") : "",
          ReadFile("err.txt")};
}

void CliProcess::CopySampleProblems() {
  fs::copy_file(fs::path(CORVANEL_TEST_DATA) / "../../sample_problems.cp", m_Directory / "sample_problems.cp");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int CountTestLines(const std::string& output) {
  int lines = 0;
  for (size_t at = output.find("] Test #"); at != std::string::npos; at = output.find("] Test #", at + 1)) ++lines;
  return lines;
}

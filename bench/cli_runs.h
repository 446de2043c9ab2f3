#pragma once
// What the benchmarks that run the console program share: a number from the
// environment, a fresh folder for each run, and corvanel-cli started there
// with standard input from /dev/null and its output into out.txt and
// err.txt of the folder.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// The environment's positive number, else the fallback.
inline int EnvNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  const int value = std::atoi(text);
  return value > 0 ? value : fallback;
}

// A new folder under the system's temporary folder, named after the kind.
inline std::filesystem::path MakeRunFolder(const std::string& kind) {
  std::random_device random;
  std::filesystem::path folder;
  do {
    folder = std::filesystem::temp_directory_path() /
             ("corvanel-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  } while (!std::filesystem::create_directory(folder));
  return folder;
}

// Starts the program with the arguments in the folder; the process id, or -1.
inline pid_t StartCliIn(const std::filesystem::path& folder, const char* program,
                        const std::vector<std::string>& arguments) {
  const std::string dir = folder.string(), out = (folder / "out.txt").string(), err = (folder / "err.txt").string();
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child != 0) return child;
  const int input = open("/dev/null", O_RDONLY);
  const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (chdir(dir.c_str()) != 0 || input < 0 || output < 0 || error < 0) _exit(127);
  dup2(input, 0);
  dup2(output, 1);
  dup2(error, 2);
  execv(argv[0], argv.data());
  _exit(127);
}

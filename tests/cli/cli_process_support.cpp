/*
 * Starts the console program as a child process and gathers its exit status, standard output and
 * standard error into a TCliResult. Run and RunWithin go through a shell that redirects the
 * streams to files in the test's directory, which are read back once the child has ended.
 * RunAndSignalWhileSolving and RunOnAFullDisk fork for themselves, because one needs a terminal as
 * standard error and the other a file size limit set in the child alone. SetUp has to come first:
 * every runner changes into the directory it makes.
 */
#include "cli_process_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Nothing can be escaped inside a single-quoted shell word, so a quote closes the word, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void CliProcess::SetUp() {
  std::random_device random;
  // create_directory returns false for a name that exists already, so another number is drawn and
  // no test works among the files of an earlier one.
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
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // a program is started on it.
  std::ofstream(m_Directory / name) << text;
}

// A file that does not exist reads as an empty string, the same as an empty file.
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

TCliResult CliProcess::RunWithin(int seconds, const std::string& arguments) {
  const std::string command = "cd " + Quoted(m_Directory.string()) + " && timeout -s KILL " + std::to_string(seconds) +
                              " " + Quoted(CORVANEL_CLI_PATH) + " " + arguments + " >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("out.txt"), ReadFile("err.txt")};
}

TCliResult CliProcess::RunAndSignalWhileSolving(const std::vector<std::string>& arguments, int signal) {
  // execv takes pointers to non-const characters but does not change them. They point into the
  // caller's strings, which outlive the call.
  std::vector<char*> argv{const_cast<char*>(CORVANEL_CLI_PATH)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string out = (m_Directory / "out.txt").string();
  // Standard error is a terminal, as for a user at the console: the program
  // shows its progress there only then, and the progress tells that the
  // search runs. The terminal passes bytes unchanged (no CR added).
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) return {-1, "", "no terminal"};
  const std::string terminalName = ptsname(terminal);
  const pid_t child = fork();
  if (child == 0) {
    // An ignored signal stays ignored across exec, so without this a test started under nohup
    // would pass its ignored SIGHUP on to the program.
    for (int each : {SIGINT, SIGTERM, SIGHUP}) ::signal(each, SIG_DFL);
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open(terminalName.c_str(), O_RDWR | O_NOCTTY);
    if (chdir(m_Directory.c_str()) != 0 || input < 0 || output < 0 || error < 0) _exit(127);
    termios raw{};
    if (tcgetattr(error, &raw) == 0) {
      cfmakeraw(&raw);
      tcsetattr(error, TCSANOW, &raw);
    }
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (child < 0) {
    close(terminal);
    return {-1, "", "fork failed"};
  }
  // Reads must not block: the loops below also have to watch the deadline and the child's end.
  fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK);
  std::string err;
  auto drain = [&] {
    char buffer[4096];
    for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) err.append(buffer, size_t(n));
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // After 60 seconds without progress the signal is sent all the same, and the caller's checks
  // judge the outcome.
  while (!Contains(err, "sec(s)...") && std::chrono::steady_clock::now() < deadline) {
    drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(child, signal);
  int status = 0;
  // The terminal is emptied while waiting, since a child blocked on a full terminal buffer would
  // never exit.
  while (waitpid(child, &status, WNOHANG) == 0) {
    drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  drain();
  close(terminal);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("out.txt"), err};
}

TCliResult CliProcess::RunOnAFullDisk(const std::string& arguments) {
  int out[2], err[2];
  if (pipe(out) != 0) return {-1, "", "no pipe"};
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return {-1, "", "no pipe"};
  }
  // With exec the shell becomes the program, so waitpid gives the program's own status.
  const std::string command = "exec " + Quoted(CORVANEL_CLI_PATH) + " " + arguments + " </dev/null";
  const pid_t child = fork();
  if (child == 0) {
    const rlimit none{0, 0};
    ::signal(SIGXFSZ, SIG_IGN);
    if (chdir(m_Directory.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(127);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int descriptor : {out[0], out[1], err[0], err[1]}) close(descriptor);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held a write end open, its reads would never reach the end of the pipe.
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    close(out[0]);
    close(err[0]);
    return {-1, "", "fork failed"};
  }
  std::string texts[2];
  pollfd reading[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  for (int open = 2; open > 0;) {
    if (poll(reading, 2, -1) < 0 && errno != EINTR) break;
    // Both pipes are served in each round, so that the child cannot stall on one while the test
    // waits on the other.
    for (int i = 0; i < 2; ++i) {
      if (reading[i].fd < 0 || reading[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(reading[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i].append(buffer, size_t(n));
      } else {
        close(reading[i].fd);
        // poll skips a negative descriptor, so a finished pipe is not reported again.
        reading[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return {-1, texts[0], texts[1]};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, texts[0], texts[1]};
}

void CliProcess::CopySampleProblems() {
  fs::copy_file(fs::path(CORVANEL_TEST_DATA) / "../../sample_problems.cp", m_Directory / "sample_problems.cp");
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int CountTestLines(const std::string& output) {
  int lines = 0;
  // The bracket matters: a line such as "Test #1 M1 skipped" has none before it and is not
  // counted.
  for (size_t at = output.find("] Test #"); at != std::string::npos; at = output.find("] Test #", at + 1)) ++lines;
  return lines;
}

// Soak of the heaviest public directmates at many threads: corvanel-cli
// solves the five heavy problems of the many-cores benchmark with their
// short forms (seven entries, every key asked and checked against the
// listed ones) at 32 threads, as a fresh process in a fresh folder, over and
// over. A run that has not ended within its bound is a hang: the stacks of
// all its threads are written to a report (gdb attached to the process)
// before it is killed, and the soak goes on. Reports the runs, the hangs,
// the runs that ended wrongly (an exit status other than 0, or a key set
// other than the listed one) and the run times.
//
//   CORVANEL_SOAK_RUNS=200 build/bench/heavy_soak_bench
//
// Environment: CORVANEL_SOAK_RUNS, the runs (default 5); CORVANEL_SOAK_THREADS,
// the threads of each run (default 32); CORVANEL_SOAK_BOUND_S, the seconds a
// run may take before it counts as a hang (default 60); CORVANEL_SOAK_DUMPS,
// the folder of the hang reports (default soak-hangs in the current folder);
// CORVANEL_SOAK_CLI, another build's corvanel-cli to soak (default: this
// build's); CORVANEL_SOAK_PROBLEMS=all, every public problem instead of the
// heavy ones (give it a longer bound); CORVANEL_SOAK_MINUTES, a time budget
// after which no further run starts (the runs done are reported).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "cli_runs.h"
#include "support/public_problems.h"

namespace fs = std::filesystem;

namespace {

const char* const HEAVY_PROBLEMS[] = {"mt-0252", "mt-0295", "mt-0374", "py-castling-11", "ol-chest-10"};
constexpr const char* PROBLEM_FILE = "heavy.cp";

bool IsSoaked(const std::string& id) {
  const char* set = std::getenv("CORVANEL_SOAK_PROBLEMS");
  if (set && std::string(set) == "all") return true;
  for (const char* heavy : HEAVY_PROBLEMS)
    if (id == heavy || id == std::string(heavy) + "-short") return true;
  return false;
}

// "e5f3" as the problem file writes an answer, "e5-f3"; "c7c8q", "c7-c8q".
std::string AnswerMove(const std::string& key) { return key.substr(0, 2) + "-" + key.substr(2); }

// The soaked entries as a problem file: placement, stipulation, every key
// asked, and the listed keys as the answer the verdict is checked against.
std::string HeavyProblemFile(int& entries) {
  std::string text = "UTF-8\r\n\r\n";
  entries = 0;
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    if (!IsSoaked(problem.m_sId)) continue;
    ++entries;
    std::string answer;
    for (const std::string& key : problem.m_Keys) answer += (answer.empty() ? " " : ", ") + AnswerMove(key);
    text += std::to_string(entries) + " #" + std::to_string(problem.m_nMoves) + " AllSolutions\r\n{\r\n";
    text += "\tDescription: " + problem.m_sId + "\r\n";
    text += "\tFEN: " + problem.m_sFEN.substr(0, problem.m_sFEN.find(' ')) + "\r\n";
    text += "\tAnswer:" + answer + "\r\n}\r\n\r\n";
  }
  return text;
}

std::string ReadText(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct TRunOutcome {
  bool bHung = false;
  bool bWrong = false;
  double seconds = 0;
  std::string sNote;  // what was wrong, or where the hang report went
};

const char* CliPath() {
  const char* other = std::getenv("CORVANEL_SOAK_CLI");
  return other && *other ? other : CORVANEL_CLI_PATH;
}


// Every thread's stack of the hung process, with what it had written, into
// a report of the dump folder; the report's path.
std::string ReportHang(pid_t child, const fs::path& folder, int run, int bound) {
  const char* dumps = std::getenv("CORVANEL_SOAK_DUMPS");
  const fs::path dumpFolder = fs::absolute(dumps && *dumps ? fs::path(dumps) : fs::path("soak-hangs"));
  std::error_code ignored;
  fs::create_directories(dumpFolder, ignored);
  const fs::path report = dumpFolder / ("hang-" + std::to_string(::getpid()) + "-run" + std::to_string(run) + ".txt");
  {
    std::ofstream file(report);
    file << "corvanel-cli solve " << PROBLEM_FILE << " still running after " << bound << " s (pid " << child
         << ")\n--- standard output so far\n"
         << ReadText(folder / "out.txt") << "--- standard error so far\n"
         << ReadText(folder / "err.txt") << "--- the stacks of every thread\n";
  }
  const std::string command = "timeout 300 gdb -batch -nx -p " + std::to_string(child) +
                              " -ex 'set pagination off' -ex 'thread apply all bt' >>'" + report.string() +
                              "' 2>&1 </dev/null";
  if (std::system(command.c_str()) != 0) std::ofstream(report, std::ios::app) << "(gdb did not finish cleanly)\n";
  return report.string();
}

TRunOutcome SoakRun(const std::string& problemFile, int entries, int threads, int bound, int run) {
  TRunOutcome outcome;
  const fs::path folder = MakeRunFolder("soak");
  std::ofstream(folder / "options.ini") << "[chess]\nLichessLevels=-1\n";  // no online tablebase
  std::ofstream(folder / PROBLEM_FILE, std::ios::binary) << problemFile;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = StartCliIn(folder, CliPath(), {"solve", PROBLEM_FILE, "--threads", std::to_string(threads)});
  if (child < 0) {
    outcome.bWrong = true;
    outcome.sNote = "the program could not be started";
    return outcome;
  }
  int status = 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(bound)) {
      outcome.bHung = true;
      outcome.sNote = ReportHang(child, folder, run, bound);
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!outcome.bHung) {
    const std::string out = ReadText(folder / "out.txt");
    const std::string tally = std::to_string(entries) + " passed, 0 failed\n";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !out.ends_with(tally)) {
      outcome.bWrong = true;
      outcome.sNote = "status " + std::to_string(status) + ", output:\n" + out + ReadText(folder / "err.txt");
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return outcome;
}

void HeavySoak(benchmark::State& state) {
  const int runs = EnvNumber("CORVANEL_SOAK_RUNS", 5);
  const int threads = EnvNumber("CORVANEL_SOAK_THREADS", 32);
  const int bound = EnvNumber("CORVANEL_SOAK_BOUND_S", 60);
  const int minutes = EnvNumber("CORVANEL_SOAK_MINUTES", 0);
  const auto soakStart = std::chrono::steady_clock::now();
  int entries = 0;
  const std::string problemFile = HeavyProblemFile(entries);
  int done = 0, hangs = 0, wrong = 0;
  double total = 0, longest = 0;
  for (auto _ : state) {
    for (int run = 1; run <= runs; ++run) {
      if (minutes && std::chrono::steady_clock::now() - soakStart > std::chrono::minutes(minutes)) break;
      ++done;
      const TRunOutcome outcome = SoakRun(problemFile, entries, threads, bound, run);
      hangs += outcome.bHung;
      wrong += outcome.bWrong;
      if (!outcome.bHung) {
        total += outcome.seconds;
        longest = std::max(longest, outcome.seconds);
      }
      std::fprintf(stderr, "soak run %d/%d: %.1f s%s%s\n", run, runs, outcome.seconds,
                   outcome.bHung ? ", HUNG, stacks in " : outcome.bWrong ? ", WRONG: " : "", outcome.sNote.c_str());
    }
  }
  const int ended = done - hangs;
  state.counters["entries"] = entries;
  state.counters["threads"] = threads;
  state.counters["runs"] = done;
  state.counters["hangs"] = hangs;
  state.counters["wrong"] = wrong;
  state.counters["mean_s"] = ended > 0 ? total / ended : 0;
  state.counters["max_s"] = longest;
  if (hangs || wrong) state.SkipWithError((std::to_string(hangs) + " hung, " + std::to_string(wrong) + " wrong").c_str());
}

BENCHMARK(HeavySoak)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

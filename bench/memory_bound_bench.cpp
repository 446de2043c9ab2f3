// The memory of a long search on many threads against its budget:
// corvanel-cli solves mt-0374 of the public set asked as a mate in twelve,
// every key, at 32 threads in a fresh folder for a bounded time, then is
// stopped by SIGTERM. The resident size is sampled while it runs; the peak
// (the kernel's own count at the end) is compared with the temporary
// register's budget (MaxMemRatioForTempReg percent of the physical memory)
// and with the bound the README gives, 1.15 times the budget and half a
// gigabyte; the time from the signal to the program's exit is reported
// beside it. A peak above the bound, or an exit later than 2 s, fails it.
//
//   build/bench/memory_bound_bench
//   CORVANEL_MEMORY_RATIO=3 CORVANEL_MEMORY_SECONDS=60 build/bench/memory_bound_bench
//
// Environment: CORVANEL_MEMORY_SECONDS, the run's time before the signal
// (default 150); CORVANEL_MEMORY_THREADS (default 32); CORVANEL_MEMORY_RATIO,
// MaxMemRatioForTempReg in the run's options.ini (default: the program's
// default); CORVANEL_MEMORY_KILL_MB, the resident size at which the run is
// killed at once, for a shared machine (default twice the bound);
// CORVANEL_MEMORY_CLI, another build's corvanel-cli (default: this build's).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/settings.h"
#include "cli_runs.h"
#include "platform/system.h"
#include "support/public_problems.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* PROBLEM_ID = "mt-0374";
constexpr int STIPULATION_MOVES = 12;
constexpr const char* PROBLEM_FILE = "long.cp";
constexpr double BOUND_PER_BUDGET = 1.15;
constexpr uint64_t BOUND_EXTRA_MB = 512;
constexpr double EXIT_BOUND_S = 2.0;
constexpr auto SAMPLE_INTERVAL = std::chrono::milliseconds(100);

const char* CliPath() {
  const char* other = std::getenv("CORVANEL_MEMORY_CLI");
  return other && *other ? other : CORVANEL_CLI_PATH;
}

// The problem as a problem file: its placement asked as a mate in twelve,
// every key, with the listed key as the answer (the run is stopped anyway).
std::string LongProblemFile() {
  for (const TPublicProblem& problem : LoadPublicProblems()) {
    if (problem.m_sId != PROBLEM_ID) continue;
    return "UTF-8\r\n\r\n1 #" + std::to_string(STIPULATION_MOVES) + " AllSolutions\r\n{\r\n\tDescription: " +
           problem.m_sId + " asked as a mate in " + std::to_string(STIPULATION_MOVES) + "\r\n\tFEN: " +
           problem.m_sFEN.substr(0, problem.m_sFEN.find(' ')) + "\r\n}\r\n";
  }
  return {};
}

// VmRSS of the process in MiB, 0 once it is gone.
uint64_t ResidentMB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::strtoull(line.c_str() + 6, nullptr, 10) / 1024;
  return 0;
}

struct TMemoryRun {
  uint64_t m_nPeakMB = 0;  // the kernel's largest resident size of the run
  double m_ExitSeconds = 0;  // from the signal to the exit
  bool m_bKilled = false;    // past the kill size, or no exit within a minute of the signal
  bool m_bStarted = true;
};

TMemoryRun RunLongSearch(const std::string& problemFile, int seconds, int threads, int ratio, uint64_t killMB) {
  TMemoryRun run;
  const fs::path folder = MakeRunFolder("memory");
  {
    std::ofstream options(folder / "options.ini");
    options << "[chess]\nLichessLevels=-1\n";  // no online tablebase
    if (ratio > 0) options << "MaxMemRatioForTempReg=" << ratio << "\n";
  }
  std::ofstream(folder / PROBLEM_FILE, std::ios::binary) << problemFile;
  const pid_t child =
      StartCliIn(folder, CliPath(), {"solve", PROBLEM_FILE, "--threads", std::to_string(threads)});
  if (child < 0) {
    run.m_bStarted = false;
    return run;
  }
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point signalled{};
  bool bSignalled = false;
  int status = 0;
  rusage usage{};
  for (;;) {
    if (wait4(child, &status, WNOHANG, &usage) == child) break;
    const auto now = std::chrono::steady_clock::now();
    if (ResidentMB(child) > killMB || (bSignalled && now - signalled > std::chrono::minutes(1))) {
      run.m_bKilled = true;
      kill(child, SIGKILL);
      wait4(child, &status, 0, &usage);
      break;
    }
    if (!bSignalled && now - start >= std::chrono::seconds(seconds)) {
      kill(child, SIGTERM);
      signalled = now;
      bSignalled = true;
    }
    std::this_thread::sleep_for(bSignalled ? std::chrono::milliseconds(5) : SAMPLE_INTERVAL);
  }
  const auto end = std::chrono::steady_clock::now();
  run.m_ExitSeconds = bSignalled ? std::chrono::duration<double>(end - signalled).count() : 0;
  run.m_nPeakMB = uint64_t(usage.ru_maxrss) / 1024;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return run;
}

void LongSearchMemory(benchmark::State& state) {
  const int seconds = EnvNumber("CORVANEL_MEMORY_SECONDS", 150);
  const int threads = EnvNumber("CORVANEL_MEMORY_THREADS", 32);
  const int ratio = EnvNumber("CORVANEL_MEMORY_RATIO", 0);
  if (ratio > 0) g_nMaxMemRatioForTempReg = uint8_t(ratio);
  const uint64_t budgetMB = TempRegBudgetMB(GetTotalPhysicalMemory());
  const uint64_t boundMB = uint64_t(double(budgetMB) * BOUND_PER_BUDGET) + BOUND_EXTRA_MB;
  const uint64_t killMB = uint64_t(EnvNumber("CORVANEL_MEMORY_KILL_MB", int(2 * boundMB)));
  const std::string problemFile = LongProblemFile();
  if (problemFile.empty()) return state.SkipWithError("mt-0374 is not in the public set");
  TMemoryRun run;
  for (auto _ : state) run = RunLongSearch(problemFile, seconds, threads, ratio, killMB);
  if (!run.m_bStarted) return state.SkipWithError("corvanel-cli could not be started");
  std::fprintf(stderr,
               "%d threads, %d s: peak resident %llu MB, budget %llu MB (%.2fx), bound %llu MB; "
               "exit %.2f s after SIGTERM%s\n",
               threads, seconds, static_cast<unsigned long long>(run.m_nPeakMB),
               static_cast<unsigned long long>(budgetMB), double(run.m_nPeakMB) / double(budgetMB),
               static_cast<unsigned long long>(boundMB), run.m_ExitSeconds, run.m_bKilled ? ", KILLED" : "");
  state.counters["threads"] = threads;
  state.counters["budget_MB"] = double(budgetMB);
  state.counters["peak_MB"] = double(run.m_nPeakMB);
  state.counters["bound_MB"] = double(boundMB);
  state.counters["peak_per_budget"] = double(run.m_nPeakMB) / double(budgetMB);
  state.counters["exit_s"] = run.m_ExitSeconds;
  if (run.m_bKilled) return state.SkipWithError("killed: past the kill size, or no exit within a minute of SIGTERM");
  if (run.m_nPeakMB > boundMB) return state.SkipWithError("the peak resident size is past the bound");
  if (run.m_ExitSeconds > EXIT_BOUND_S) state.SkipWithError("the exit took longer than 2 s after SIGTERM");
}

BENCHMARK(LongSearchMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

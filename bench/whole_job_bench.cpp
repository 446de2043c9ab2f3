// The whole job, as a user asks it of the program: the public set's four- to
// six-movers and the heavy five (five- to eight-movers with long single first
// moves) solved by the solving driver from a fresh problem with the settings
// of a user who has set nothing (no options.ini: the register is not emptied
// by ClearRegisterOnStartSolving, only found empty), every key asked
// (EveryKey) and in the problem's own first-key mode (OwnMode), on one
// thread, on every core of a 32-core machine on one level, by the start-up
// rule of such a machine (5 threads per level on two levels), and as the
// window's default sets it for each problem (view/startup_checks.h: every
// core on one level while the threads help one another). The cases ending
// in /ClearedRegister run the four- to six-movers with
// ClearRegisterOnStartSolving on, so that the two starts compare. Reports the wall
// time, the CPU time of the whole process, the cores busy on average (CPU /
// wall), the positions searched and the keys found. The runs write their
// records (the solved-problems folder, logs) into a temporary folder, removed
// at the end.
// E.g. --benchmark_filter='WholeJob/Heavy/EveryKey/threads:1/'.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "search/current_line.h"
#include "set_runs.h"
#include "support/bench_solve.h"
#include "support/public_problems.h"
#include "view/startup_checks.h"

namespace {

constexpr int MACHINE_CORES = 32;

struct TJobSet {
  std::string m_sName;
  std::vector<TPublicProblem> m_Problems;
};

using TSettingOf = TJobSetting (*)(const benchmark::State&, const TPublicProblem&, bool bEveryKey);

TJobSetting GivenThreads(const benchmark::State& state, const TPublicProblem&, bool bEveryKey) {
  return {.nThreads = int(state.range(0)), .nLevels = int(state.range(1)), .bEveryKey = bEveryKey};
}

TJobSetting GivenThreadsOnAClearedRegister(const benchmark::State& state, const TPublicProblem& entry, bool bEveryKey) {
  TJobSetting setting = GivenThreads(state, entry, bEveryKey);
  setting.bClearRegisterOnStart = true;
  return setting;
}

TJobSetting WindowDefaults(const benchmark::State&, const TPublicProblem& entry, bool bEveryKey) {
  const TThreadDefaults rule = ApplyProcessorRule(MACHINE_CORES, 2 * MACHINE_CORES, {MACHINE_CORES, 1});
  const TThreadDefaults chosen = DefaultThreadsForPlies(uint16_t(2 * entry.m_nMoves - 1), MACHINE_CORES, rule);
  return {.nThreads = int(chosen.m_nThreadsPerLevel), .nLevels = chosen.m_nLevels, .bEveryKey = bEveryKey};
}

template <TSettingOf settingOf>
void SolveJobs(benchmark::State& state, const TJobSet& set, bool bEveryKey) {
  SolveSetAndReport(state, set.m_Problems, [&](const TPublicProblem& entry) {
    return SolveWholeJobForBenchmark(entry.m_sFEN, entry.m_nMoves, settingOf(state, entry, bEveryKey));
  });
}

void AddThreadCounts(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"threads", "levels"});
  bench->Args({1, 1});
  bench->Args({MACHINE_CORES, 1});
  bench->Args({5, 2});  // the start-up rule on 32 cores
}

// The current folder for the benchmark's life: a fresh temporary one.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string path = (std::filesystem::temp_directory_path() / "corvanel-whole-job-XXXXXX").string();
    if (::mkdtemp(path.data())) {
      m_Path = path;
      std::filesystem::current_path(m_Path);
    }
  }
  ~TScratchFolder() {
    if (m_Path.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(m_Path.parent_path(), ignored);
    std::filesystem::remove_all(m_Path, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

 private:
  std::filesystem::path m_Path;
};

const TScratchFolder g_ScratchFolder;

const bool registered = [] {
  g_bConsoleProgress = false;  // the runs' progress lines would break up the table
  static const std::vector<TJobSet> sets = {{"FourToSix", PublicProblemsOfLength(4, 6)}, {"Heavy", HeavyPublicProblems()}};
  for (const TJobSet& set : sets)
    for (const bool bEveryKey : {true, false}) {
      const std::string name = "WholeJob/" + set.m_sName + (bEveryKey ? "/EveryKey" : "/OwnMode");
      benchmark::RegisterBenchmark(name.c_str(), SolveJobs<GivenThreads>, set, bEveryKey)
          ->Apply(AddThreadCounts)
          ->Unit(benchmark::kSecond)
          ->UseRealTime()
          ->Iterations(1);
      benchmark::RegisterBenchmark((name + "/default").c_str(), SolveJobs<WindowDefaults>, set, bEveryKey)
          ->Unit(benchmark::kSecond)
          ->UseRealTime()
          ->Iterations(1);
      if (&set != &sets.front()) continue;
      benchmark::RegisterBenchmark((name + "/ClearedRegister").c_str(), SolveJobs<GivenThreadsOnAClearedRegister>, set,
                                   bEveryKey)
          ->ArgNames({"threads", "levels"})
          ->Args({1, 1})
          ->Args({MACHINE_CORES, 1})
          ->Unit(benchmark::kSecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  return true;
}();

}  // namespace

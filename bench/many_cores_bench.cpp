// Many cores at work: heavy public directmates (five- to eight-movers with
// long single first moves) solved by the pass driver as a run of the program
// does, every key asked, on a fresh problem each time, with 1, 8, 16 and 32
// pass threads, with two multithreading levels at 16 and 32, and as the
// window's start-up rule sets a 32-core machine (5 threads per level on two
// levels), and by the window's defaults on a machine of 16 or 32 cores
// (view/startup_checks.h: every core on one level while the threads help one
// another). Reports the wall time, the CPU time of the whole process, the
// cores busy on average (CPU / wall) and the positions searched (against one
// thread: the extra work of the threads).
// The whole public set runs the same way as ManyCores/Public.
// E.g. --benchmark_filter='ManyCores/mt-0252/'.
// From which depth a split over a level pays: the public four- to six-movers
// and the heavy five on two levels with 8 and 4 pass threads, the levels
// splitting from 13, 11, 9, 7 and 5 plies left (LevelSplitMinPlies; two fewer
// in a deep position), e.g. --benchmark_filter='LevelSplit/Heavy/threads:8/'.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "set_runs.h"
#include "support/bench_solve.h"
#include "support/public_problems.h"
#include "view/startup_checks.h"

namespace {

using TSettingOf = TDriverRunSetting (*)(const benchmark::State&, const TPublicProblem&);

TDriverRunSetting GivenThreads(const benchmark::State& state, const TPublicProblem&) {
  return {.nThreads = int(state.range(0)), .nLevels = int(state.range(1)), .nSchedulerLevels = 0};
}

TDriverRunSetting WindowDefaults(const benchmark::State& state, const TPublicProblem& entry) {
  const uint64_t cores = uint64_t(state.range(0));
  const TThreadDefaults rule = ApplyProcessorRule(cores, 2 * cores, {cores, 1});
  const TThreadDefaults chosen = DefaultThreadsForPlies(uint16_t(2 * entry.m_nMoves - 1), cores, rule);
  return {.nThreads = int(chosen.m_nThreadsPerLevel), .nLevels = chosen.m_nLevels, .nSchedulerLevels = 0};
}

template <TSettingOf settingOf>
void SolveHeavy(benchmark::State& state, const std::vector<TPublicProblem>& problems) {
  SolveSetAndReport(state, problems, [&](const TPublicProblem& entry) {
    return RunPassDriverForBenchmark(entry.m_sFEN, entry.m_nMoves, settingOf(state, entry));
  });
}

void SolveWithSplit(benchmark::State& state, const std::vector<TPublicProblem>& problems) {
  const uint8_t kept = g_nLevelSplitMinPlies.load();
  g_nLevelSplitMinPlies = uint8_t(state.range(2));
  SolveHeavy<GivenThreads>(state, problems);
  g_nLevelSplitMinPlies = kept;
}

void AddThreadCounts(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"threads", "levels"});
  for (int threads : {1, 8, 16, 32}) bench->Args({threads, 1});
  for (int threads : {16, 32}) bench->Args({threads, 2});
  bench->Args({5, 2});  // the start-up rule on 32 cores
  bench->Args({4, 2});  // and on 16
}

void AddSplitDepths(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"threads", "levels", "split"});
  for (int threads : {8, 4})
    for (int split : {13, 11, 9, 7, 5}) bench->Args({threads, 2, split});
}

const bool registered = [] {
  g_bClearRegisterOnStartSolving = 1;
  static std::vector<std::pair<std::string, std::vector<TPublicProblem>>> sets;
  const std::vector<TPublicProblem> heavy = HeavyPublicProblems();
  for (const TPublicProblem& entry : heavy) sets.emplace_back(entry.m_sId, std::vector{entry});
  sets.emplace_back("Heavy", heavy);
  sets.emplace_back("Public", LoadPublicProblems());
  for (const auto& [name, problems] : sets) {
    benchmark::RegisterBenchmark(("ManyCores/" + name).c_str(), SolveHeavy<GivenThreads>, problems)
        ->Apply(AddThreadCounts)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark(("ManyCores/" + name + "/default").c_str(), SolveHeavy<WindowDefaults>, problems)
        ->ArgName("cores")
        ->Arg(16)
        ->Arg(32)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  for (const auto& [name, problems] : {std::pair{"Heavy", heavy}, std::pair{"FourToSix", PublicProblemsOfLength(4, 6)}})
    benchmark::RegisterBenchmark(("LevelSplit/" + std::string(name)).c_str(), SolveWithSplit, problems)
        ->Apply(AddSplitDepths)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  return true;
}();

}  // namespace

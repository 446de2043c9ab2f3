// Many cores at work: heavy public directmates (five- to eight-movers with
// long single first moves) solved by the pass driver as a run of the program
// does, every key asked, on a fresh problem each time, with 1, 8, 16 and 32
// pass threads, with two multithreading levels at 16 and 32, and as the
// window's start-up rule sets a 32-core machine (5 threads per level on two
// levels). Reports the wall time, the CPU time of the whole process, the
// cores busy on average (CPU / wall) and the positions searched (against one
// thread: the extra work of the threads).
// The whole public set runs the same way as ManyCores/Public.
// E.g. --benchmark_filter='ManyCores/mt-0252/'.
// From which depth a split over a level pays: the public four- to six-movers
// and the heavy five on two levels with 8 and 4 pass threads, the levels
// splitting from 13, 11, 9, 7 and 5 plies left (LevelSplitMinPlies; two fewer
// in a deep position), e.g. --benchmark_filter='LevelSplit/Heavy/threads:8/'.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/settings.h"
#include "support/bench_solve.h"
#include "support/public_problems.h"

namespace {

const char* const HEAVY_PROBLEMS[] = {"mt-0252", "mt-0295", "mt-0374", "py-castling-11", "ol-chest-10"};

constexpr int SPLIT_SET_FEWEST_MOVES = 4, SPLIT_SET_MOST_MOVES = 6;

void SolveSet(benchmark::State& state, const std::vector<TPublicProblem>& problems, const TDriverRunSetting& setting) {
  TDriverRunResult total;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (const TPublicProblem& entry : problems) {
      const TDriverRunResult run = RunPassDriverForBenchmark(entry.m_sFEN, entry.m_nMoves, setting);
      total.nKeys += run.nKeys;
      total.nPositions += run.nPositions;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    cpu += ProcessCpuSeconds() - cpuStart;
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["cores"] = wall > 0 ? cpu / wall : 0;
  state.counters["positions"] = benchmark::Counter(double(total.nPositions), benchmark::Counter::kAvgIterations);
  state.counters["keys"] = benchmark::Counter(double(total.nKeys), benchmark::Counter::kAvgIterations);
}

void SolveHeavy(benchmark::State& state, const std::vector<TPublicProblem>& problems) {
  SolveSet(state, problems, {.nThreads = int(state.range(0)), .nLevels = int(state.range(1)), .nSchedulerLevels = 0});
}

void SolveWithSplit(benchmark::State& state, const std::vector<TPublicProblem>& problems) {
  const uint8_t kept = g_nLevelSplitMinPlies.load();
  g_nLevelSplitMinPlies = uint8_t(state.range(2));
  SolveHeavy(state, problems);
  g_nLevelSplitMinPlies = kept;
}

void AddThreadCounts(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"threads", "levels"});
  for (int threads : {1, 8, 16, 32}) bench->Args({threads, 1});
  for (int threads : {16, 32}) bench->Args({threads, 2});
  bench->Args({5, 2});
}

void AddSplitDepths(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"threads", "levels", "split"});
  for (int threads : {8, 4})
    for (int split : {13, 11, 9, 7, 5}) bench->Args({threads, 2, split});
}

void Register(const std::string& name, void (*solve)(benchmark::State&, const std::vector<TPublicProblem>&),
              const std::vector<TPublicProblem>& problems, void (*args)(benchmark::internal::Benchmark*)) {
  benchmark::RegisterBenchmark(name.c_str(), solve, problems)
      ->Apply(args)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1);
}

const bool registered = [] {
  g_bClearRegisterOnStartSolving = 1;
  static std::vector<std::pair<std::string, std::vector<TPublicProblem>>> sets;
  std::vector<TPublicProblem> heavy, fourToSix;
  const std::vector<TPublicProblem> everyProblem = LoadPublicProblems();
  for (const TPublicProblem& entry : everyProblem) {
    if (std::find(std::begin(HEAVY_PROBLEMS), std::end(HEAVY_PROBLEMS), entry.m_sId) != std::end(HEAVY_PROBLEMS)) {
      sets.emplace_back(entry.m_sId, std::vector{entry});
      heavy.push_back(entry);
    }
    if (entry.m_nMoves >= SPLIT_SET_FEWEST_MOVES && entry.m_nMoves <= SPLIT_SET_MOST_MOVES) fourToSix.push_back(entry);
  }
  sets.emplace_back("Heavy", heavy);
  sets.emplace_back("Public", everyProblem);
  for (const auto& [name, problems] : sets) Register("ManyCores/" + name, SolveHeavy, problems, AddThreadCounts);
  Register("LevelSplit/Heavy", SolveWithSplit, heavy, AddSplitDepths);
  Register("LevelSplit/FourToSix", SolveWithSplit, fourToSix, AddSplitDepths);
  return true;
}();

}  // namespace

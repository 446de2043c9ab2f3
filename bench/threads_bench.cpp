// Solving with several pass threads: the wall time of the public directmates
// by the pass driver with 1, 2, 4, 8, 16 and 32 threads, all solutions, on a
// fresh problem (empty register) each time, without thread request. Two
// sets: every public problem ("Threads/All"), and the five- to
// seven-movers alone ("Threads/Deep"). Speed-ups are the ratios of the
// times; e.g. --benchmark_filter='Threads/Deep'.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "support/bench_solve.h"
#include "support/public_problems.h"

namespace {

void SolveSet(benchmark::State& state, const std::vector<TPublicProblem>& problems) {
  const int threads = int(state.range(0));
  size_t keys = 0;
  for (auto _ : state)
    for (const TPublicProblem& entry : problems) keys += SolveByPassDriver(entry.m_sFEN, entry.m_nMoves, threads);
  state.counters["keys"] = benchmark::Counter(double(keys), benchmark::Counter::kAvgIterations);
}

std::vector<TPublicProblem> DeepProblems(const std::vector<TPublicProblem>& problems) {
  std::vector<TPublicProblem> deep;
  for (const TPublicProblem& entry : problems)
    if (entry.m_nMoves >= 5 && entry.m_nMoves <= 7) deep.push_back(entry);
  return deep;
}

const bool registered = [] {
  g_bClearRegisterOnStartSolving = 1;
  static const std::vector<TPublicProblem> all = LoadPublicProblems();
  static const std::vector<TPublicProblem> deep = DeepProblems(all);
  for (const auto& [name, set] : {std::pair{"Threads/All", &all}, std::pair{"Threads/Deep", &deep}})
    benchmark::RegisterBenchmark(name, SolveSet, *set)
        ->RangeMultiplier(2)
        ->Range(1, 32)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  return true;
}();

}  // namespace

// Single-thread solving of the public directmates (tests/data): one benchmark
// per problem, the final pass alone without special heuristics on an emptied
// register, as a run with ClearRegisterOnStartSolving does. Reports the time,
// the searched positions the engine counts (white nodes with at most 3 plies
// left) and their rate. Select problems with --benchmark_filter, e.g.
// --benchmark_filter='Solve/(cp-03|mt-0062)$'.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/bench_solve.h"
#include "support/public_problems.h"

namespace {

void SolvePublicProblem(benchmark::State& state, const TPublicProblem& entry) {
  uint64_t positions = 0;
  size_t keys = 0;
  for (auto _ : state) positions += SolveForBenchmark(entry.m_sFEN, entry.m_nMoves, keys);
  state.counters["positions"] = benchmark::Counter(double(positions), benchmark::Counter::kAvgIterations);
  state.counters["positions/s"] = benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
  state.counters["keys"] = double(keys);
  state.counters["moves"] = entry.m_nMoves;
}

// The whole collection in one run: the total time and rate.
void SolveAllPublicProblems(benchmark::State& state, const std::vector<TPublicProblem>& problems) {
  uint64_t positions = 0;
  for (auto _ : state)
    for (const TPublicProblem& entry : problems) {
      size_t keys = 0;
      positions += SolveForBenchmark(entry.m_sFEN, entry.m_nMoves, keys);
    }
  state.counters["positions"] = benchmark::Counter(double(positions), benchmark::Counter::kAvgIterations);
  state.counters["positions/s"] = benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
}

const bool registered = [] {
  static const std::vector<TPublicProblem> problems = LoadPublicProblems();
  for (const TPublicProblem& entry : problems)
    benchmark::RegisterBenchmark(("Solve/" + entry.m_sId).c_str(), SolvePublicProblem, entry)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::RegisterBenchmark("SolveAll", SolveAllPublicProblems, problems)->Unit(benchmark::kSecond)->Iterations(1);
  return true;
}();

}  // namespace

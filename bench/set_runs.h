#pragma once
// What the benchmarks of whole problem sets share: each iteration solves
// every problem of the set by the given solve; the set's wall time, the CPU
// time of the whole process, the cores busy on average (CPU / wall), the
// positions searched and the keys found are reported.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "support/bench_solve.h"
#include "support/public_problems.h"

template <class TSolve>
void SolveSetAndReport(benchmark::State& state, const std::vector<TPublicProblem>& problems, TSolve solve) {
  TDriverRunResult total;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (const TPublicProblem& entry : problems) {
      const TDriverRunResult run = solve(entry);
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

// Solving a sea-snake position (a black bishop swinging between h7 and g8,
// the rest of Black tied or held, the white king walking up; White mates in
// eight): "SeaSnake/Heuristics" by the pass driver in one thread with the
// heuristics the root preparation chooses (the sea snake among them),
// "SeaSnake/Plain" by the final pass alone without special heuristics. Both
// report the keys found, which must agree.

#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "support/bench_solve.h"

namespace {

constexpr const char* SEA_SNAKE = "4K3/5p1b/5Pp1/6P1/3n4/4N3/pR6/k1B5 w - -";
constexpr int SEA_SNAKE_MOVES = 8;

void SolveWithHeuristics(benchmark::State& state) {
  size_t keys = 0;
  for (auto _ : state) keys = SolveByPassDriver(SEA_SNAKE, SEA_SNAKE_MOVES, 1);
  state.counters["keys"] = double(keys);
}

void SolvePlain(benchmark::State& state) {
  uint64_t positions = 0;
  size_t keys = 0;
  for (auto _ : state) positions += SolveForBenchmark(SEA_SNAKE, SEA_SNAKE_MOVES, keys);
  state.counters["positions"] = benchmark::Counter(double(positions), benchmark::Counter::kAvgIterations);
  state.counters["keys"] = double(keys);
}

const bool registered = [] {
  g_bClearRegisterOnStartSolving = 1;
  benchmark::RegisterBenchmark("SeaSnake/Heuristics", SolveWithHeuristics)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  benchmark::RegisterBenchmark("SeaSnake/Plain", SolvePlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
  return true;
}();

}  // namespace

// The board's hottest queries and one heavy search, on one thread.
//
// "Attack/...": the attack tests of one side on every square of the public
// directmates' start positions; the rate is in calls per second.
// "Heavy/Solve": the heavy mate in 6 below searched for a mate in
// state.range(0) moves, the final pass alone without special heuristics on an
// emptied register; the time, the searched positions and their rate.
// Select with --benchmark_filter, e.g. --benchmark_filter='Attack/White'.

#include <benchmark/benchmark.h>

#include <vector>

#include "board/record/owned_chessboard.h"
#include "support/bench_solve.h"
#include "support/public_problems.h"

namespace {

constexpr const char* HEAVY_FEN = "2nRr2R/2KPPpP1/1pP3p1/4k2p/3pp2q/2p4N/B1Q2N1b/n1R1B2b w - - 0 1";

std::vector<TOwnedChessboard> StartPositions() {
  std::vector<TOwnedChessboard> positions;
  for (const TPublicProblem& entry : LoadPublicProblems())
    positions.push_back(TOwnedChessboard::FromFEN(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1)));
  return positions;
}

template <uint8_t Attacker>
void AttackTest(benchmark::State& state) {
  static const std::vector<TOwnedChessboard> positions = StartPositions();
  uint64_t calls = 0, attacked = 0;
  for (auto _ : state) {
    for (const TOwnedChessboard& position : positions)
      for (int square = 0; square < 64; ++square)
        attacked += position->IsSquareAttackedBy<Attacker>(FileOf(square), RankOf(square));
    calls += 64 * positions.size();
  }
  benchmark::DoNotOptimize(attacked);
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

void SolveHeavy(benchmark::State& state) {
  uint64_t positions = 0;
  size_t keys = 0;
  for (auto _ : state) positions += SolveForBenchmark(HEAVY_FEN, int(state.range(0)), keys);
  state.counters["positions"] = benchmark::Counter(double(positions), benchmark::Counter::kAvgIterations);
  state.counters["positions/s"] = benchmark::Counter(double(positions), benchmark::Counter::kIsRate);
}

BENCHMARK(AttackTest<WHITE>)->Name("Attack/White");
BENCHMARK(AttackTest<BLACK>)->Name("Attack/Black");
BENCHMARK(SolveHeavy)->Name("Heavy/Solve")->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Single-thread solving of the public directmates (tests/data): one benchmark
// per problem, the final pass alone without special heuristics on an emptied
// register, as a run with ClearRegisterOnStartSolving does. Reports the time,
// the searched positions the engine counts (white nodes with at most 3 plies
// left) and their rate. Select problems with --benchmark_filter, e.g.
// --benchmark_filter='Solve/(cp-03|mt-0062)$'.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "board/owned_chessboard.h"
#include "problems/problem.h"
#include "support/public_problems.h"

namespace {

// Solves one problem; the keys found and the searched positions.
uint64_t SolveOnce(const TPublicProblem& entry, size_t& keys) {
  TProblem problem;
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  TOwnedChessboard root = TOwnedChessboard::FromFEN(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
  root->m_pProblem = &problem;
  problem.m_nPlies = root->m_nMoves;
  root->InitSearchAtStartPosition(root->m_nMoves, false, nullptr);
  TMoveList found;
  found.m_bRefuseDuplicates = true;
  g_bClearRegisterOnStartSolving = 1;
  root->SolveProblemPosition<0>(root->m_nMoves, &found, {.bClearRegister = true, .nPassKind = 2});
  keys = found.size();
  return problem.m_nAnalysedPositions;
}

void SolvePublicProblem(benchmark::State& state, const TPublicProblem& entry) {
  uint64_t positions = 0;
  size_t keys = 0;
  for (auto _ : state) positions += SolveOnce(entry, keys);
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
      positions += SolveOnce(entry, keys);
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

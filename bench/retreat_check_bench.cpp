// The check that forces a retreat, as the black move maker asks it for
// SH_KEYWHITEFIGURE after a black king step, on one thread. "Retreat/LineNodes"
// asks it at every White-to-move node of one line below each public
// directmate (a check preferred wherever White has one), against
// "Retreat/LegalWhiteMoves", the legal-move list the question cost before it
// was built. "Retreat/RepetitionWalk" times the repetition walk alone at the
// same nodes. The rates are in calls per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "board/record/owned_chessboard.h"
#include "support/bench_solve.h"
#include "support/legal_moves.h"

namespace {

template <typename Ask>
void AtLineNodes(benchmark::State& state, Ask ask) {
  std::vector<TOwnedChessboard> starts;
  const std::vector<TChessboard*> nodes = WhiteNodesOfPublicLines(starts, {.bWithStart = false, .nMinPliesLeft = 2});
  uint64_t calls = 0, answers = 0;
  for (auto _ : state) {
    for (TChessboard* node : nodes) answers += ask(*node);
    calls += nodes.size();
  }
  benchmark::DoNotOptimize(answers);
  state.counters["nodes"] = double(nodes.size());
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

void RetreatCheck(benchmark::State& state) {
  AtLineNodes(state, [](TChessboard& node) {
    TMove check[1];
    return node.FindWhiteCheckForcingRetreatWithoutRepetition(check);
  });
}

void LegalWhiteMoves(benchmark::State& state) {
  AtLineNodes(state, [](TChessboard& node) {
    TMove moves[MAX_SIDE_MOVES];
    return LegalMoves(node, true, moves);
  });
}

void RepetitionWalk(benchmark::State& state) {
  AtLineNodes(state, [](TChessboard& node) { return node.FindRepeatedAncestor(node.m_nRootMoves) != nullptr; });
}

}  // namespace

BENCHMARK(RetreatCheck)->Name("Retreat/LineNodes")->Unit(benchmark::kMillisecond);
BENCHMARK(LegalWhiteMoves)->Name("Retreat/LegalWhiteMoves")->Unit(benchmark::kMillisecond);
BENCHMARK(RepetitionWalk)->Name("Retreat/RepetitionWalk")->Unit(benchmark::kMillisecond);

// White's checking-cycle test on one thread. "Repetition/LineNodes" asks it at
// every White-to-move node of one line below each public directmate, played to
// the stipulated depth by the move makers of the search, a check preferred
// wherever White has one (the lines the mate search follows deepest); most
// nodes end at the cheap preconditions, as in a solve. "Repetition/Cycle" asks
// it at the end of an eight-pair knight cycle after a capture, where the walk
// goes back all eight pairs and compares the boards. The rate is in calls per
// second.

#include <benchmark/benchmark.h>

#include <vector>

#include "board/record/owned_chessboard.h"
#include "support/bench_solve.h"

namespace {

void LineNodes(benchmark::State& state) {
  std::vector<TOwnedChessboard> starts;
  const std::vector<TChessboard*> nodes = WhiteNodesOfPublicLines(starts, {});
  uint64_t calls = 0, repetitions = 0;
  for (auto _ : state) {
    for (TChessboard* node : nodes) repetitions += node->IsRepetitionAfterWhiteCaptures(8);
    calls += nodes.size();
  }
  benchmark::DoNotOptimize(repetitions);
  state.counters["nodes"] = double(nodes.size());
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

void Cycle(benchmark::State& state) {
  TOwnedChessboard start = TOwnedChessboard::FromFEN("7k/5p1p/7N/8/8/8/8/K7 w - -", 41);
  TChessboard* position = start.get();
  const char* const cycle[2][2] = {{"h6f7", "h8g8"}, {"f7h6", "g8h8"}};
  for (int pair = 0; pair < 8; ++pair)
    for (const char* text : cycle[pair % 2]) {
      TMove move = String2Move(std::string(text, 2) + "-" + std::string(text + 2, 2), position->m_nMoves & 1);
      TChessboard& child = position->CopyToNextPly();
      const bool made =
          position->m_nMoves & 1 ? child.MakeWhiteMove_Ctl(move) == MM_MADE : child.MakeBlackMove_Ctl(move, false);
      if (!made) state.SkipWithError("the cycle could not be played");
      position = &child;
    }
  uint64_t calls = 0, repetitions = 0;
  for (auto _ : state) {
    repetitions += position->IsRepetitionAfterWhiteCaptures(8);
    ++calls;
  }
  benchmark::DoNotOptimize(repetitions);
  state.counters["repetitions"] = double(repetitions) / double(calls);
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(LineNodes)->Name("Repetition/LineNodes")->Unit(benchmark::kMillisecond);
BENCHMARK(Cycle)->Name("Repetition/Cycle");

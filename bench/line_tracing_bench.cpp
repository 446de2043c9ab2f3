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

#include "board/owned_chessboard.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

// Plays one line from the start into its ply stack and returns its nodes
// with White to move.
void PlayLine(TChessboard& start, std::vector<TChessboard*>& whiteNodes) {
  TChessboard* position = &start;
  for (unsigned ply = 0; position->m_nMoves > 0; ++ply) {
    const bool white = position->m_nMoves & 1;
    if (white) whiteNodes.push_back(position);
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = LegalMoves(*position, white, moves);
    if (!count) return;
    int choice = int(ply * 7 % count);
    if (white)
      for (int i = 0; i < count; ++i)
        if (position->DoesWhiteMoveGiveCheck(moves[i])) {
          choice = i;
          break;
        }
    TChessboard& child = position->CopyToNextPly();
    const bool made =
        white ? child.MakeWhiteMove_Ctl(moves[choice]) == MM_MADE : child.MakeBlackMove_Ctl(moves[choice], false);
    if (!made) return;
    position = &child;
  }
}

void LineNodes(benchmark::State& state) {
  std::vector<TOwnedChessboard> starts;
  std::vector<TChessboard*> nodes;
  for (const TPublicProblem& entry : LoadPublicProblems())
    starts.push_back(TOwnedChessboard::FromFEN(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1)));
  for (TOwnedChessboard& start : starts) PlayLine(*start, nodes);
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

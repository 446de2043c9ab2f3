// The check that forces a retreat, as the black move maker asks it for
// SH_KEYWHITEFIGURE after a black king step, on one thread. "Retreat/LineNodes"
// asks it at every White-to-move node of one line below each public
// directmate (a check preferred wherever White has one), against
// "Retreat/LegalWhiteMoves", the legal-move list the question cost before it
// was built. "Retreat/RepetitionWalk" times the repetition walk alone at the
// same nodes. The rates are in calls per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "board/owned_chessboard.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

// Plays one line from the start into its ply stack and collects its nodes
// with White to move and at least two plies left.
void PlayLine(TChessboard& start, std::vector<TChessboard*>& whiteNodes) {
  TChessboard* position = &start;
  for (unsigned ply = 0; position->m_nMoves > 1; ++ply) {
    const bool white = position->m_nMoves & 1;
    if (white && ply > 0) whiteNodes.push_back(position);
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

template <typename Ask>
void AtLineNodes(benchmark::State& state, Ask ask) {
  std::vector<TOwnedChessboard> starts;
  std::vector<TChessboard*> nodes;
  for (const TPublicProblem& entry : LoadPublicProblems())
    starts.push_back(TOwnedChessboard::FromFEN(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1)));
  for (TOwnedChessboard& start : starts) PlayLine(*start, nodes);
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

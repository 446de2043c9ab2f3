// The checking-move predicates on one thread, over the positions of the
// public directmates' move trees to two plies (the starts of the checking-move
// cross-check fixture): "Checks/HasBlackCheckingMove" asks every position with
// Black to move, "Checks/DoesWhiteMoveGiveCheck" every legal move of every
// position with White to move. The rate is in calls per second.

#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

constexpr int TREE_DEPTH = 2;

struct TBenchPositions {
  std::vector<TOwnedChessboard> m_Starts;  // owners of the search data the copies share
  // Plain ply copies, without parent (no en passant, no move chain); a deque,
  // as the copy constructor would clone the search data.
  std::deque<TChessboard> m_Positions;
};

void Collect(TChessboard& position, int depth, TBenchPositions& out) {
  TChessboard& copy = out.m_Positions.emplace_back();
  copy = position;
  copy.m_pParent = nullptr;
  if (depth == 0) return;
  const bool white = position.m_nMoves & 1;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = LegalMoves(position, white, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    const bool made = white ? child.MakeWhiteMove_Ctl(moves[i]) == MM_MADE : child.MakeBlackMove_Ctl(moves[i], false);
    if (made) Collect(child, depth - 1, out);
  }
}

TBenchPositions& Positions() {
  static TBenchPositions positions = [] {
    TBenchPositions collected;
    for (const TPublicProblem& entry : LoadPublicProblems())
      collected.m_Starts.push_back(TOwnedChessboard::FromFEN(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1)));
    for (TOwnedChessboard& start : collected.m_Starts) Collect(*start, TREE_DEPTH, collected);
    return collected;
  }();
  return positions;
}

void HasBlackCheckingMove(benchmark::State& state) {
  std::vector<TChessboard*> positions;
  for (TChessboard& position : Positions().m_Positions)
    if (!(position.m_nMoves & 1)) positions.push_back(&position);
  uint64_t calls = 0, checks = 0;
  for (auto _ : state) {
    for (TChessboard* position : positions) checks += position->HasBlackCheckingMove();
    calls += positions.size();
  }
  benchmark::DoNotOptimize(checks);
  state.counters["positions"] = double(positions.size());
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

void DoesWhiteMoveGiveCheck(benchmark::State& state) {
  struct TCase {
    TChessboard* m_pPosition;
    std::vector<TMove> m_Moves;
  };
  std::vector<TCase> cases;
  for (TChessboard& position : Positions().m_Positions) {
    if (!(position.m_nMoves & 1)) continue;
    TCase entry{&position, {}};
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = LegalMoves(*entry.m_pPosition, true, moves);
    entry.m_Moves.assign(moves, moves + count);
    cases.push_back(std::move(entry));
  }
  uint64_t calls = 0, checks = 0;
  for (auto _ : state) {
    for (TCase& entry : cases) {
      for (const TMove& move : entry.m_Moves) checks += entry.m_pPosition->DoesWhiteMoveGiveCheck(move);
      calls += entry.m_Moves.size();
    }
  }
  benchmark::DoNotOptimize(checks);
  state.counters["calls/s"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
}

BENCHMARK(HasBlackCheckingMove)->Name("Checks/HasBlackCheckingMove")->Unit(benchmark::kMillisecond);
BENCHMARK(DoesWhiteMoveGiveCheck)->Name("Checks/DoesWhiteMoveGiveCheck")->Unit(benchmark::kMillisecond);

}  // namespace

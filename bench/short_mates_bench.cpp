// The five-ply mate search on one thread, over the positions with White to
// move of the public directmates' move trees to two plies, asked with five
// plies left: "ShortMates/FivePlies/register" 20 plies below the root, where
// the temporary register is read and written, "ShortMates/FivePlies/plain" 9
// plies below it, where it is not; three rounds each, so the register run
// after its first round mostly reads. The rate is in calls per second;
// "hit_rate" is the share of the positions the register answers once the
// runs are over.

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "support/legal_moves.h"
#include "support/public_problems.h"

namespace {

struct TBenchPositions {
  std::unique_ptr<TProblem> m_pProblem = std::make_unique<TProblem>();
  std::vector<TOwnedChessboard> m_Starts;
  std::deque<TChessboard> m_Positions;  // White to move, no parent
};

void Collect(TChessboard& position, int depth, TBenchPositions& out) {
  const bool white = position.m_nMoves & 1;
  if (white) {
    TChessboard& copy = out.m_Positions.emplace_back();
    copy = position;
    copy.m_pParent = nullptr;
  }
  if (depth == 0) return;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = LegalMoves(position, white, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    const bool made = white ? child.MakeWhiteMove_Ctl(moves[i]) == MM_MADE : child.MakeBlackMove_Ctl(moves[i], false);
    if (made) Collect(child, depth - 1, out);
  }
}

std::unique_ptr<TBenchPositions> MakePositions(uint16_t rootPlies) {
  auto collected = std::make_unique<TBenchPositions>();
  collected->m_pProblem->m_tempRegister.Resize(0x80000, false);
  for (const TPublicProblem& entry : LoadPublicProblems())
    collected->m_Starts.push_back(TOwnedChessboard::FromFEN(entry.m_sFEN, 9));
  for (TOwnedChessboard& start : collected->m_Starts) Collect(*start, 2, *collected);
  for (TChessboard& position : collected->m_Positions) {
    position.m_pProblem = collected->m_pProblem.get();
    position.m_nMoves = 5;
    position.m_nRootMoves = rootPlies;
  }
  return collected;
}

void FivePlies(benchmark::State& state, uint16_t rootPlies) {
  static std::unique_ptr<TBenchPositions> positions;
  positions = MakePositions(rootPlies);
  uint64_t calls = 0, mates = 0;
  for (auto _ : state) {
    for (TChessboard& position : positions->m_Positions) mates += position.HasMateWithinFivePlies();
    calls += positions->m_Positions.size();
  }
  uint64_t hits = 0;
  for (TChessboard& position : positions->m_Positions) hits += position.ProbeShortSearchRegister(5) != REGISTER_UNKNOWN;
  state.counters["calls"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
  state.counters["mates"] = double(mates) / double(calls ? calls : 1);
  state.counters["hit_rate"] = double(hits) / double(positions->m_Positions.size());
  state.counters["positions"] = double(positions->m_Positions.size());
}

BENCHMARK_CAPTURE(FivePlies, register, uint16_t(20))->Name("ShortMates/FivePlies/register")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FivePlies, plain, uint16_t(9))->Name("ShortMates/FivePlies/plain")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

#include "support/bench_solve.h"

#include "app/settings.h"
#include "board/owned_chessboard.h"
#include "problems/problem.h"

uint64_t SolveForBenchmark(const std::string& fen, int moves, size_t& keys) {
  TProblem problem;
  problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  TOwnedChessboard root = TOwnedChessboard::FromFEN(fen, uint16_t(2 * moves - 1));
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

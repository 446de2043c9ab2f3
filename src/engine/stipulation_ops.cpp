/*
 * Lengthens or shortens a problem's stipulation by whole moves, two plies each, and reads the
 * thread count recorded on the multithreaded root, 0 without one.
 */
#include <algorithm>

#include "problems/problem.h"
#include "search/multithreaded_root.h"

namespace {

constexpr int MAX_STIPULATION_PLIES = 599;

}  // namespace

void TProblem::AddMovesToStipulation(int moves) {
  // From 3 plies, -2 moves gives 3 - 4 = -1, clamped to 1.
  const int plies = std::clamp(int{m_nPlies} + 2 * moves, 1, MAX_STIPULATION_PLIES);
  m_nPlies = m_nPliesAsRead = static_cast<uint16_t>(plies);
  if (m_pStartChessboard) m_pStartChessboard->m_nRootMoves = m_pStartChessboard->m_nMoves = m_nPlies;
}

uint32_t TProblem::GetPreviousThreadCount() const {
  const TMultithreadedRootChessboard* root = GetMultithreadedRoot();
  return root ? root->m_nPreviousThreads : 0;
}

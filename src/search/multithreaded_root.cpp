/*
 * Shares the first moves of a problem among the pass threads. A thread takes a move, works on it
 * outside the lock, then records a result or a miss, or gives the move back. Each taking needs
 * exactly one of these, since each lowers the move's thread count. The move list and the per-move
 * vectors share one index and must stay in step.
 */
#include "search/multithreaded_root.h"

#include <algorithm>
#include <mutex>

TMultithreadedRootChessboard::TMultithreadedRootChessboard(int threads, int processorCount)
    : TChessboard(true),
      m_nProcessorCount(static_cast<int16_t>(processorCount)),
      m_nThreads(static_cast<int16_t>(threads)) {}

TMultithreadedRootChessboard::~TMultithreadedRootChessboard() { DeleteSearchData(); }

void TMultithreadedRootChessboard::SetThreadCount(int threads) {
  // Created with 4 threads and then set to 8, the record keeps 4 as the previous count; before the
  // first call it is 0.
  m_nPreviousThreads = static_cast<uint32_t>(m_nThreads);
  m_nThreads = static_cast<int16_t>(threads);
}

void TMultithreadedRootChessboard::FillRootMoves(const TMove* moves, uint8_t count) {
  std::lock_guard lock(m_csRoot);
  m_RootMoves.clear();
  m_vecMoveState.clear();
  m_vecMoveThreads.clear();
  m_vecMovePasses.clear();
  m_RootMoves.reserve(count);
  for (uint8_t i = 0; i < count; ++i) {
    const size_t before = m_RootMoves.size();
    m_RootMoves.Add(moves[i]);
    // State added for a refused move would shift the later entries: A, A, B must give entry 0 for
    // A and entry 1 for B.
    if (m_RootMoves.size() == before) continue;  // a duplicate the list refused
    m_vecMoveState.push_back(ROOT_MOVE_NOT_EXAMINED);
    m_vecMoveThreads.push_back(0);
    m_vecMovePasses.push_back(0);
  }
}

std::optional<TTakenRootMove> TMultithreadedRootChessboard::TakeFirstMove(uint8_t passIndex, bool bAllowSame) {
  std::lock_guard lock(m_csRoot);
  const size_t count = m_vecMoveState.size();
  size_t best = count;
  for (size_t i = 0; i < count; ++i) {
    if (m_vecMoveState[i] >= 0 || m_vecMovePasses[i] < passIndex) continue;
    if (!bAllowSame && m_vecMoveThreads[i] != 0) continue;
    // Strictly smaller keeps the earliest among equals: with pass counts 1, 0, 0 and all moves
    // free, index 1 is taken.
    if (best == count || m_vecMovePasses[i] < m_vecMovePasses[best]) best = i;
    if (m_vecMovePasses[best] == 0) break;  // nothing comes before a move no pass has started on
  }
  if (best == count) return std::nullopt;
  const uint8_t passes = m_vecMovePasses[best]++;
  const uint8_t threads = ++m_vecMoveThreads[best];
  return TTakenRootMove{uint8_t(best), m_RootMoves[best], passes, threads, best + 1 == count};
}

void TMultithreadedRootChessboard::GiveBackFirstMove(uint8_t index) {
  std::lock_guard lock(m_csRoot);
  --m_vecMovePasses[index];
  --m_vecMoveThreads[index];
}

void TMultithreadedRootChessboard::RecordResult(uint8_t index, int8_t result, uint8_t passKind) {
  std::lock_guard lock(m_csRoot);
  // The first 0 or 1 stands and later results are dropped; a -1 leaves the move open, except in
  // pass kind 2, which stores 0.
  if (m_vecMoveState[index] < 0) m_vecMoveState[index] = passKind == 2 && result < 0 ? int8_t(0) : result;
  // Counted down whoever decided the move: the count is the threads at work on it.
  --m_vecMoveThreads[index];
}

void TMultithreadedRootChessboard::RecordMiss(uint8_t index, uint8_t passKind) {
  RecordResult(index, ROOT_MOVE_DOUBTFUL, passKind);
}

uint8_t TMultithreadedRootChessboard::GetLowestCompletedPass() {
  std::lock_guard lock(m_csRoot);
  uint8_t lowest = 255;
  for (size_t i = 0; i < m_vecMoveState.size(); ++i)
    if (m_vecMoveState[i] < 0 && m_vecMovePasses[i] < lowest)
      lowest = uint8_t(m_vecMovePasses[i] - m_vecMoveThreads[i]);
  return lowest;
}

bool TMultithreadedRootChessboard::AreAllRootMovesDecided() {
  std::lock_guard lock(m_csRoot);
  // An empty list counts as decided.
  return std::none_of(m_vecMoveState.begin(), m_vecMoveState.end(), [](int8_t state) { return state < 0; });
}

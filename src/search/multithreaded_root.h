#pragma once
// TMultithreadedRootChessboard: the start position of a problem solved with
// two or more threads. It is the root position itself, with its own search
// data, followed by the bookkeeping through which the pass threads share the
// first moves.
//
// Minimal form: the record as the problem builds and frees it; the pass
// drivers add their operations.

#include <cstdint>
#include <vector>

#include "board/chessboard.h"
#include "platform/critical_section.h"
#include "registers/move_list.h"

class TPassWorker;

class TMultithreadedRootChessboard : public TChessboard {
 public:
  int16_t m_nProcessorCount;  // physical cores when the record was made
  int16_t m_nThreads;         // pass threads
  TMoveList m_RootMoves;
  std::vector<int8_t> m_vecMoveState;
  std::vector<uint8_t> m_vecMoveThreads;
  std::vector<uint8_t> m_vecMovePasses;
  std::vector<TPassWorker*> m_vecPassWorkers;
  TCriticalSection m_csRoot{64000};  // guards the per-move vectors
  uint32_t m_nPreviousThreads = 0;

  // An empty root position with its own search data.
  TMultithreadedRootChessboard(int threads, int processorCount);
  ~TMultithreadedRootChessboard();
  TMultithreadedRootChessboard(const TMultithreadedRootChessboard&) = delete;
  TMultithreadedRootChessboard& operator=(const TMultithreadedRootChessboard&) = delete;

  // Sets the count of pass threads; the old count becomes the previous one.
  void SetThreadCount(int threads);
};

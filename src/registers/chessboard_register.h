#pragma once
// TChessboardRegister<bool>: the register of analysed positions grouped by
// plies; as itself the solved-problems database of a problem's root position.
//
// Minimal form: what the problem record needs until the register is built.

#include <atomic>
#include <cstdint>

#include "board/chessboard.h"

class TAggregatedTemporaryChessboardRegister;
class TProblem;

template <class TResult>
class TChessboardRegister {
 public:
  TFigureCode m_RootPosition[64] = {};
  bool m_bTemporary = false;  // temporary registers have no database files
  std::atomic<uint32_t> m_nElements{0};
  uint32_t m_nMaxElements = 0;  // 0: no maximum
  TAggregatedTemporaryChessboardRegister* m_pAggregatedRegister = nullptr;

  // Makes the position the register's root; a register for another root is
  // cleared. Does nothing on a temporary register. With a problem that is
  // not the one shown, the database is marked for a later load.
  void SetRootPosition(const TChessboard& position, TProblem* problem);
  uint32_t GetCount() const { return m_nElements.load(std::memory_order_relaxed); }
};

#pragma once
// PassThreadRecord: what a pass driver keeps per pass thread: the thread's
// own copy of the root position with a clone of the root's search data, and
// the thread's state and moves.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/chessboard.h"

struct PassThreadRecord {
  std::unique_ptr<TChessboard> m_pPosition;
  int32_t m_nState = 0;
  std::vector<TMove> m_vMoves;
  uint8_t m_bFlag = 0;

  explicit PassThreadRecord(const TChessboard& root);
  ~PassThreadRecord();
  PassThreadRecord(const PassThreadRecord&) = delete;
  PassThreadRecord& operator=(const PassThreadRecord&) = delete;
};

// The number of positions from the one shown in the window back to its
// root, both counted; 0 when none is shown.
uint16_t CountShownPositionChain();

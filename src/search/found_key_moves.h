#pragma once
// TFoundKeyMoves: the key moves a solving run has found so far, shared by its
// threads. A writer claims an entry by raising the write index, fills it and
// only then raises the count, so readers trust the first count entries
// without a lock.

#include <atomic>
#include <cstdint>

#include "board/move.h"

struct TFoundKeyMoves {
  static constexpr int CAPACITY = 255;

  std::atomic<uint8_t> m_nWriteIndex{0};
  std::atomic<uint8_t> m_nCount{0};
  TMove m_aMoves[CAPACITY] = {};

  // Some entry is the same move (from, to and promoted kind; the priority
  // byte is ignored).
  bool Contains(const TMove& move) const;
  // Appends the move; false when the record is full.
  bool Append(const TMove& move);
};

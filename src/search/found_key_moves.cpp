/*
 * Lock-free list of moves, filled by claiming an entry, writing it and publishing it in claim
 * order.
 */
#include "search/found_key_moves.h"

bool TFoundKeyMoves::Contains(const TMove& move) const {
  const int count = m_nCount.load(std::memory_order_acquire);
  for (int index = 0; index < count; ++index)
    if (m_aMoves[index].IsSameMove(move)) return true;
  return false;
}

bool TFoundKeyMoves::Append(const TMove& move) {
  uint8_t index = m_nWriteIndex.load(std::memory_order_relaxed);
  do {
    // Stopping at 255 also keeps index + 1 within a byte: the last claim turns 254 into 255.
    if (index >= CAPACITY) return false;
  } while (!m_nWriteIndex.compare_exchange_weak(index, index + 1, std::memory_order_relaxed));
  m_aMoves[index] = move;
  // Entries complete in claim order: wait for the writers of earlier ones.
  uint8_t expected = index;
  // The release pairs with the acquire in Contains, so a counted entry is fully written.
  while (!m_nCount.compare_exchange_weak(expected, index + 1, std::memory_order_release, std::memory_order_relaxed))
    expected = index;
  return true;
}

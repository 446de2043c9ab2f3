/*
 * Hands out move indexes under a lock; the counter stops at m_nCount, so further calls cannot wrap
 * it.
 */
#include "search/shared_move_list.h"

uint8_t TSharedMoveList::TakeNextMoveIndex() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_nNext >= m_nCount) return m_nCount;
  return m_nNext++;
}

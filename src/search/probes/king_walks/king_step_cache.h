#pragma once
// TKingStepCache: where a white king standing on a square may step next
// without letting the sea-snake's black key figure out of its bind. The
// placement map's follow-up squares fill it; the king routes read it. The
// problem's threads share it through the board-pattern cache: readers hold
// the reader side only for one lookup, never across a recursion.

#include <map>
#include <optional>

#include "board/types.h"
#include "registers/rw_spin_lock.h"

struct TKingStepCache {
  std::map<int8_t, TSquareSet> m_mapSteps;
  mutable TRecursiveRWSpinLock m_Lock;

  // The squares the king may step to from the square; none when the square
  // puts no restriction on the next step.
  std::optional<TSquareSet> FindSteps(int square) const {
    TReaderLockGuard reader(m_Lock);
    const auto found = m_mapSteps.find(static_cast<int8_t>(square));
    if (found == m_mapSteps.end()) return std::nullopt;
    return found->second;
  }
  bool HasSquare(int square) const {
    TReaderLockGuard reader(m_Lock);
    return m_mapSteps.contains(static_cast<int8_t>(square));
  }
};

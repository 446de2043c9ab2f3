/*
 * Compares two square sets regardless of order, relying on entries being unique, and merges
 * squares as capacity allows.
 */
#include "board/square_sets.h"

bool TSquareSet::Equals(const TSquareSet& other) const {
  if (m_nCount != other.m_nCount) return false;
  for (int i = 0; i < m_nCount; ++i)
    if (!other.Contains(m_aSquares[i])) return false;
  return true;
}

void TSquareSet::Merge(const TSquareSet& other) {
  for (int i = 0; i < other.m_nCount; ++i) AddUnique(other.m_aSquares[i]);
}

#pragma once
// Small fixed-capacity sets of squares kept inside the records that use them,
// so no allocation takes place. Order is the order of insertion.

#include <cstdint>

#include "board/figures.h"

template <int Capacity>
struct TSquareArraySet {
  TSquare m_aSquares[Capacity];
  uint8_t m_nCount = 0;

  static constexpr int CAPACITY = Capacity;

  bool Contains(TSquare square) const {
    for (int i = 0; i < m_nCount; ++i)
      if (m_aSquares[i] == square) return true;
    return false;
  }
  // The entry of the square: the existing one, or a new one appended; null
  // when the square is new and the set is full (the square is refused).
  TSquare* AddUnique(TSquare square) {
    for (int i = 0; i < m_nCount; ++i)
      if (m_aSquares[i] == square) return &m_aSquares[i];
    if (m_nCount == Capacity) return nullptr;
    m_aSquares[m_nCount] = square;
    return &m_aSquares[m_nCount++];
  }
  void Clear() { m_nCount = 0; }
};

// Up to 23 squares followed by their count.
struct TSquareSet : TSquareArraySet<23> {
  // Same count, and every square of this set is in the other.
  bool Equals(const TSquareSet& other) const;
  // Adds the squares of the other set that are not yet here, in its order.
  void Merge(const TSquareSet& other);
};

// Up to 64 squares followed by their count.
struct TSquareList64 : TSquareArraySet<64> {};

static_assert(sizeof(TSquareSet) == 24);
static_assert(sizeof(TSquareList64) == 65);

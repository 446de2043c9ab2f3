#pragma once
// Writing generated moves: from, to and promotion; the priority byte belongs
// to the filters and is left as found.

#include <initializer_list>

#include "board/move.h"

inline void WriteMove(TMove*& out, int from, int to, uint8_t promotion = 0) {
  out->m_From = static_cast<TSquare>(from);
  out->m_To = static_cast<TSquare>(to);
  out->m_Promotion = promotion;
  ++out;
}

// A pawn move, or its four promotions in the order queen, rook, bishop, knight.
inline void WritePawnMove(TMove*& out, int from, int to, bool promotes) {
  if (!promotes) return WriteMove(out, from, to);
  for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) WriteMove(out, from, to, kind);
}

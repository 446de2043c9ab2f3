#pragma once
// TMove: four bytes, from square, to square, promotion byte and priority.
// A move whose from and to squares are equal is a pass.

#include <cstdint>

#include "board/figures.h"

// Marks that the candidate-move evaluation puts into TMove::m_Promotion above
// the promoted kind; equality of moves and the move text ignore them.
constexpr uint8_t PROMOTION_KIND_MASK = 0x1F;

// TMove::m_Priority of a move dropped from its list.
constexpr int8_t MOVE_DROPPED = 127;

struct TMove {
  TSquare m_From;
  TSquare m_To;
  uint8_t m_Promotion;  // promoted kind in the low five bits, marks above
  int8_t m_Priority;    // written by the move filters; 0 for a parsed move

  uint8_t PromotedKind() const { return m_Promotion & PROMOTION_KIND_MASK; }
  bool IsPass() const { return m_From == m_To; }
  bool IsSameMove(const TMove& other) const {
    return m_From == other.m_From && m_To == other.m_To && PromotedKind() == other.PromotedKind();
  }
};
static_assert(sizeof(TMove) == 4);

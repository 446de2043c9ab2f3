#pragma once
// TMove: four bytes, from square, to square, promotion byte and priority.
// A move whose from and to squares are equal is a pass; the search writes a
// pass as the passing side's king square twice. Castling is the king's move of
// two files; an en-passant capture is a pawn's diagonal move onto an empty
// square. Move lists are plain arrays of TMove owned by the caller.

#include <cstdint>

#include "board/figures.h"

// Marks that the candidate-move evaluation puts into TMove::m_Promotion above
// the promoted kind; equality of moves and the move text ignore them.
constexpr uint8_t PROMOTION_KIND_MASK = 0x1F;

// TMove::m_Priority of a move dropped from its list.
constexpr int8_t MOVE_DROPPED = 127;

// The most moves a list of a whole side holds; the legality filters stage
// their result in a buffer of this size.
constexpr int MAX_SIDE_MOVES = 248;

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

// Comparators for the C library sort over TMove arrays. By score: rising by
// the priority read without sign, so 0..127 come first and the negative
// scores (-128..-1) after them. By signed score: rising by the signed priority.
int CompareMovesByScore(const void* first, const void* second);
int CompareMovesBySignedScore(const void* first, const void* second);

// Ordering predicate for the standard algorithms: rising signed priority.
inline bool MoveScoreLess(const TMove& first, const TMove& second) {
  return first.m_Priority < second.m_Priority;
}

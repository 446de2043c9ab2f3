#pragma once
// TMoveList: a growable list of moves, optionally refusing a move that is
// already listed. Problems keep their answers, expected moves and found keys in
// it; the pass drivers keep the first moves and the key moves of each thread.

#include <string>
#include <vector>

#include "board/moves/move.h"

class TMoveList : public std::vector<TMove> {
 public:
  bool m_bRefuseDuplicates = false;

  // Appends the move; with m_bRefuseDuplicates set a move equal to a listed
  // one (same squares and promotion kind, marks and priority ignored) is
  // left out.
  void Add(const TMove& move);
  // Some listed move goes from `from` to `to` with the promotion kind of
  // `promotion` (its low five bits; the marks above them are ignored).
  bool Contains(uint8_t from, uint8_t to, uint8_t promotion) const;
  // The move listed last; the list must not be empty.
  TMove* Last() { return &back(); }
  // The moves as numbered lines ("1. e2-e4"), in coordinates; with
  // bNewLines the text starts with a line break and each entry ends with
  // one, without it the entries follow one another.
  std::string ToNumberedText(bool bNewLines) const;
  // The same moves (squares and promotion kind) in any order, each list
  // taken as a set: every move of a found in b and every move of b in a; a
  // move named twice counts once.
  static bool SameMovesAnyOrder(const TMoveList& a, const TMoveList& b);
};

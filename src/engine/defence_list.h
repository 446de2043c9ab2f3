#pragma once
// The lists that Black's-defence analysis and the mate search from the shown
// position keep: the defences found, each with its text and a flag, and the
// set of ply counts searched.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/move_text.h"

struct TDefenceEntry {
  TMove m_Move;
  std::string m_Text;
  uint8_t m_nFlag;

  TDefenceEntry(const TMoveWithText& move, uint8_t flag) : m_Move(move.m_Move), m_Text(move.m_Text), m_nFlag(flag) {}
  std::pair<TMove, uint8_t> ToMoveAndFlag() const { return {m_Move, m_nFlag}; }
};

using TDefenceList = std::vector<TDefenceEntry>;

// The first entry with the same move (squares and promotion kind) and flag.
TDefenceList::const_iterator FindDefence(const TDefenceList& list, const TDefenceEntry& entry);
size_t CountUnflaggedDefences(const TDefenceList& list);

// Ply counts that the mate search from the shown position went through.
using TSearchedDepths = std::set<uint16_t>;
// How many of them are deeper than the four shortcut depths 1, 3, 5 and 7.
size_t CountDepthsBeyondShortcuts(const TSearchedDepths& depths);

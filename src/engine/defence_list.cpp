/*
 * Helpers over the defence list and the searched depths, each a linear scan that changes nothing.
 */
#include "engine/defence_list.h"

#include <algorithm>

// Yields list.end() without a match; the texts are not compared.
TDefenceList::const_iterator FindDefence(const TDefenceList& list, const TDefenceEntry& entry) {
  return std::find_if(list.begin(), list.end(), [&](const TDefenceEntry& listed) {
    return listed.m_Move.IsSameMove(entry.m_Move) && listed.m_nFlag == entry.m_nFlag;
  });
}

size_t CountUnflaggedDefences(const TDefenceList& list) {
  return size_t(std::count_if(list.begin(), list.end(), [](const TDefenceEntry& e) { return e.m_nFlag == 0; }));
}

// Tests for inequality only, so a depth of 2 counts too: {1, 2, 3, 9} gives 2.
size_t CountDepthsBeyondShortcuts(const TSearchedDepths& depths) {
  return size_t(std::count_if(depths.begin(), depths.end(),
                              [](uint16_t plies) { return plies != 1 && plies != 3 && plies != 5 && plies != 7; }));
}

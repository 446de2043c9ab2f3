#pragma once
// How deep a node must lie for its moves to be spread over a multithreading
// level: the plain levels of the white-to-move node and the forced-mate
// levels split from the same depth. A level costs its workers' copies of the
// position and search data and their start; a node with few plies left
// finishes before that pays, unless the position has many figures
// (F_DEEP_POSITION), whose nodes are wider and split two plies earlier.

#include <cstdint>

// The setting LevelSplitMinPlies: the fewest plies left at which a node
// splits. Its default, 9, splits the second moves of mates in six (of mates in
// five in a deep position): the cores that the last long first moves of a
// pass leave idle outweigh the copies there. 13 splits only the nodes of
// mates in seven moves and more (11 plies in a deep position, mates in six).
constexpr uint8_t LONG_PROBLEMS_SPLIT_MIN_PLIES = 13;
constexpr uint16_t DEEP_POSITION_SPLITS_EARLIER_BY = 2;

constexpr bool IsDeepEnoughToSplit(uint16_t plies, bool bDeepPosition, uint8_t splitMinPlies) {
  return plies >= splitMinPlies || (bDeepPosition && plies + DEEP_POSITION_SPLITS_EARLIER_BY >= splitMinPlies);
}

// The setting's value as the searches read it, once per decision.
uint8_t LevelSplitMinPlies();

#pragma once
// Measures of an ordered move list: how far the priorities a scoring pass
// wrote tell the moves apart.

#include <cstdint>

#include "board/moves/move.h"

// The longest run of consecutive moves with equal priority bytes; 1 for
// fewer than two moves.
uint8_t GetLongestRunOfEqualPriorities(const TMove* moves, uint8_t count);
// The moves at the head of the list that carry the first move's priority
// (at least 1).
uint8_t GetLeadingRunOfEqualPriorities(const TMove* moves, uint8_t count);

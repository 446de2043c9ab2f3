#pragma once
// Move-list helpers of the root preparation (search/root_move_removal.cpp).

#include <cstdint>
#include <vector>

#include "board/move.h"

// Removes from the count moves every move the vector holds (from, to and
// promotion kind compared); the new count.
uint8_t RemoveMovesContainedInVector(uint8_t count, TMove* moves, const std::vector<TMove>& vector);

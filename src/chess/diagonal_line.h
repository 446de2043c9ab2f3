#pragma once
// The key-diagonal test of SH_KEYDIAGONAL.

#include <cstdint>

// True when square lies on one diagonal with both squares of the pair (a
// square equal to one of the pair counts as on its diagonals). Lines never
// wrap across the board edge.
bool IsMoveInDiagonalLineWithSquare(int square, uint8_t first, uint8_t second);

// The position helpers of the board tests, built into this program as well.
#include "../board/owned_position_support.cpp"
#include "../board/position_support.cpp"

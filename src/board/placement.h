#pragma once
// FEN placements as seen by the search for similar positions: decoding rank by
// rank, moving all figures by one square, and a quick plausibility test.

#include <string>
#include <string_view>

#include "board/figures.h"

// Decodes the rank field that starts at index into eight codes: figure
// letters (K Q R B N P, k q r b n p) to codes, a digit to that many empty
// squares, any other character to one empty square; a short rank is filled
// with empty squares and nothing is written past the eighth. Returns the index
// of the next rank field (past the '/').
size_t DecodePlacementRank(std::string_view placement, size_t index, TFigureCode* codes);

// The placement with every figure moved one rank up or down, one file right or
// left; nDropped is the number of figures pushed off the board.
std::string ShiftPlacementUp(std::string_view placement, int& nDropped);
std::string ShiftPlacementDown(std::string_view placement, int& nDropped);
std::string ShiftPlacementRight(std::string_view placement, int& nDropped);
std::string ShiftPlacementLeft(std::string_view placement, int& nDropped);

// Reading from the start up to the first character that is not '/', a letter
// or a digit 1-9: seven '/', one 'K' and one 'k', and letters and digits that
// add up to 64 squares.
bool IsFenPlacementPlausible(std::string_view text);

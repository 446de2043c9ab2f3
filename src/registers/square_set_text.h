#pragma once
// A list of squares as the problem file and the precalculated-data names
// write it: "e4 f5,g6".

#include <string>

#include "board/square_sets.h"

// Reads up to 23 squares, each once, separated by blanks, tabs, commas or
// no-break spaces. Throws the text "Error in ParseSetOfSquares: " followed
// by the text when a piece is not a square or there are too many.
TSquareSet ParseSetOfSquares(const std::string& text);

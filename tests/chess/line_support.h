#pragma once
// Lines of play for the board predicate tests.

#include <initializer_list>

#include "board/chessboard.h"

// Plays the moves one after the other on ply copies of the start with the
// move makers' variant forms (legal moves, no verdicts); the last position.
// Throws std::invalid_argument with the move text when one is not made.
TChessboard& PlayVariantLine(TChessboard& start, std::initializer_list<const char*> moves);

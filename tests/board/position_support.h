#pragma once
// Test helpers: positions placed from short figure lists and moves as text.

#include <string>
#include <vector>

#include "board/chessboard.h"

// Writes figures onto an empty board from a list such as "Ke1 Qd4 Pe2 ke8 pd7":
// a capital letter is a white figure, a small one a black figure.
void PlaceFigures(TChessboard& board, const std::string& figures);

// An empty position with the figures placed and recalculated (throws on a bad position).
TChessboard MakePosition(const std::string& figures);

int SquareOf(const char* name);

// "e2e4", "b7b8q": squares and the promoted kind's letter.
std::string MoveText(const TMove& move);
std::vector<std::string> MoveTexts(const TMove* moves, int count);
TMove MakeMove(const char* text);

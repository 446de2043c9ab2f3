#pragma once
// Test helpers of the problem tests.

#include <string>

#include "board/chessboard.h"

// Sets the position from a FEN text; fails the test on a bad text.
void SetPosition(TChessboard& position, const std::string& fen);

inline int Sq(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

#pragma once
// Test helper for the few tests that ask how the engine copes with a position
// no game reaches: one whose side not to move stands in check.

#include <cstdint>
#include <string>

#include "board/record/owned_chessboard.h"

// The position of the FEN text as FENPosition gives it, without refusing a
// side not to move in check. Throws on a text the reader refuses.
TOwnedChessboard IllegalFENPosition(const std::string& fen, uint16_t plies = 9);

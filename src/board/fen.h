#pragma once
// FEN text of a position: placement, side to move, castling, en passant,
// halfmove clock and move number, separated by blanks.

#include <string_view>

// Room for the longest FEN text the writer makes and its terminating zero.
constexpr int FEN_BUFFER_SIZE = 96;

// True when TChessboard::SetFromFEN accepts the text on a scratch position.
// Its exceptions propagate.
bool IsValidFEN(std::string_view text);

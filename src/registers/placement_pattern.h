#pragma once
// A FEN placement used as a pattern of a position.

#include <string_view>

#include "board/chessboard.h"

// True when the squares match the placement: a letter asks for that figure
// on its square, a digit leaves that many squares open.
bool MatchesFENPlacementPattern(const TChessboard& position, std::string_view placement);

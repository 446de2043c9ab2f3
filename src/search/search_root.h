#pragma once
// The search's root position as the special heuristics see it.

#include "board/chessboard.h"

// The root recorded in the thread's search data; the top of the parent chain
// while the problem runs a mate search from the current position of the
// navigated line (and when no root is recorded).
const TChessboard& HeuristicsRoot(const TChessboard& position);

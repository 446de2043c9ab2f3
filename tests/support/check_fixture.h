#pragma once
// The positions of the checking-move cross-checks: plies 0 to 3 of the move
// trees below the perft starts and below the public problems, made by the move
// makers of the search, every stride-th one visited. The checking-move,
// discovered-check and exposure tests of later work ask the same positions.

#include <functional>

#include "board/chessboard.h"

// Visits every stride-th position (each tree's start always); the position
// is a ply slot of the tree's search data, valid during the call.
void VisitCheckFixture(int stride, const std::function<void(TChessboard&)>& visit);

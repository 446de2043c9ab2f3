#pragma once
// The exact forced-mate answer by trying every move, without pruning or
// registers: the neutral stand-in of the shallow mate searches until their
// quick tests and register probes are built.

#include "board/chessboard.h"

// White to move: White forces mate within the position's plies left. Moves
// are tried in the ply slots below the position.
bool ForcesMateByTryingEveryMove(TChessboard& position);

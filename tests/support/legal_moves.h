#pragma once
// The legal moves of a position, for the tests and the benchmarks alike (it
// needs no test framework).

#include "board/chessboard.h"

// The legal moves of the side to move: per figure from a1 to h8, or the check
// evasions while in check, then the side's legality filter.
int LegalMoves(TChessboard& position, bool white, TMove* moves);

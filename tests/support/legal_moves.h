#pragma once
// The legal moves of a position, for the tests and the benchmarks alike (it
// needs no test framework).

#include "board/chessboard.h"

// The moves of the side to move as the search generates them: per figure from
// a1 to h8, or the check evasions while in check; the move makers refuse the
// illegal ones.
int PseudoLegalMoves(TChessboard& position, bool white, TMove* moves);

// The same passed through the side's legality filter.
int LegalMoves(TChessboard& position, bool white, TMove* moves);

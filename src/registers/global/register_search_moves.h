#pragma once
// What the register searches, the mate search over fixed squares and the
// move annotation share of the light move makers of the searches by global
// register.

#include <cstdint>

class TChessboard;

// White to move after a Black move: MM_MADE while White's material can
// still mate, MM_DEFENDS when it cannot. bCaptureBefore: the Black move or
// White's move before it captured (two knights against a bare king on the
// edge keep their chance only then).
uint8_t WhiteMatingChancesAfterBlackMove(TChessboard& position, bool bCaptureBefore);

// White to move with plies left: a mate within three plies (one when fewer
// are left); more plies left are cut to three on a ply copy.
bool HasMateWithinThreePliesLeft(TChessboard& position);

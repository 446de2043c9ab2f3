#pragma once
// What the register searches, the mate search over fixed squares and the
// move annotation share of the light move makers of the searches by global
// register.

#include <cstdint>

class TChessboard;
class TCheckValueReader;
class TGlobalRegister;

// White to move after a Black move: MM_MADE while White's material can
// still mate, MM_DEFENDS when it cannot. bCaptureBefore: the Black move or
// White's move before it captured (two knights against a bare king on the
// edge keep their chance only then).
uint8_t WhiteMatingChancesAfterBlackMove(TChessboard& position, bool bCaptureBefore);

// White to move with plies left: a mate within three plies (one when fewer
// are left); more plies left are cut to three on a ply copy.
bool HasMateWithinThreePliesLeft(TChessboard& position);

// A successor of other material whose data are not loaded and whose material
// gives no verdict.
struct TMissingSuccessorData {};

// White to move: the plies of the shortest forced mate read one move deep
// from the stored values of the positions after each reply, as
// TChessboard::GetMateLengthFromSuccessorRegisters computes them (0 none),
// reg holding the position's own material, the values read by the check's
// reader (load_check.h); a successor without data throws
// TMissingSuccessorData and nothing is told.
uint16_t MateLengthFromSuccessorsOrThrow(TChessboard& position, TGlobalRegister& reg, TCheckValueReader& values);

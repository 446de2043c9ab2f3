#pragma once
// The position index of a global register: the one numbering of the
// positions of a type that every data file, lookup, generator and tool uses.
// The white king is brought by symmetry into a1..d8 (with pawns) or the
// triangle a1-d1-d4 (without); then index = ((figures) * 64 + black king) *
// 32 or 10 + white king digit, the figures most significant first, a run of
// equal figures numbered as one square set in registers of six men or more.

#include <cstdint>

#include "board/chessboard.h"
#include "registers/global/global_register.h"

// Creates the square-set numberings for the runs of equal letters of a
// register of six men or more; true when one was made. The caller sets the
// register's flag of mappings in use from the result.
bool BuildCombinationMappings(TGlobalRegister& reg);

uint64_t GetIndexWithPawns(const TGlobalRegister& reg, const TChessboard& position);
uint64_t GetIndexWithoutPawns(const TGlobalRegister& reg, const TChessboard& position);

// The position of an index: the 64 squares and the two king squares of the
// output board; false when the index names no legal placement.
bool GetPositionOfIndexWithPawns(const TGlobalRegister& reg, uint64_t index, TChessboard& position);
bool GetPositionOfIndexWithoutPawns(const TGlobalRegister& reg, uint64_t index, TChessboard& position);
// By the register's kind.
bool GetPositionOfIndex(const TGlobalRegister& reg, uint64_t index, TChessboard& position);

// Some figure letter occurs twice.
bool HasRepeatedLetter(const TGlobalRegister& reg);
// The custom register's code meets a letter form it does not support.
[[noreturn]] void ThrowNotImplemented();

// The figure code of a type letter (upper case white); NO_FIGURE for X and x.
TFigureCode FigureCodeOfTypeLetter(char letter);

#pragma once
// What the solved-problems register knows about a position of the move list,
// asked while the board is painted.

#include <cstdint>

#include "registers/chessboard_register.h"

// 1 when a mate within n plies is stored, 0 when no mate up to n plies is
// stored (white-to-move entries only), REGISTER_UNKNOWN otherwise. Holds the
// register's reader side for the whole walk.
inline uint8_t LookupRegisterResultForDisplay(const TChessboardRegister<bool>& reg, uint16_t n,
                                              const TFigureCode* position) {
  return reg.FindMateEntryAcrossMoveCounts(n, position);
}

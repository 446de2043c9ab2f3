#pragma once
// Counts of a temporary register that the progress texts show.

#include <cstdint>

class TAggregatedTemporaryChessboardRegister;

// Entries stored under doubtful heuristic settings (no-mates of sub-registers).
uint32_t CountDoubtfulEntries(const TAggregatedTemporaryChessboardRegister& reg);

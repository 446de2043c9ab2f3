#pragma once
// The fill of a custom register over fixed squares, level by level in
// moves: level d stores every placement of the mobile men that the mate
// search by register finds mate in d moves. The data file written after each
// level is read again at the next start, so the fill resumes where it
// stopped.

#include <cstdint>
#include <functional>

#include "board/chessboard.h"

class TGlobalRegister;
class TProblem;

// The results of a generation of precalculated data.
constexpr uint8_t GENERATION_FAILED = 0;
constexpr uint8_t GENERATION_DONE = 1;
constexpr uint8_t GENERATION_STOPPED = 255;  // cancelled, or the problem stopped

// The progress of a level: moves, percent done, Black to move, and the
// longest mate of the smaller types the level bound rests on.
using TGenerationProgress = std::function<void(uint16_t moves, double percent, bool bBlackToMove, uint16_t atLeast)>;

// Fills the custom register reg (type and fixed squares set) for the
// problem's start position. keyedPawns: the fixed black pawns White may
// take. GENERATION_DONE, GENERATION_FAILED or GENERATION_STOPPED.
uint8_t GenerateLevelByLevel(TGlobalRegister& reg, TProblem& problem, const TSquareList64& fixed,
                             const TSquareList64& keyedPawns, const TGenerationProgress& progress);

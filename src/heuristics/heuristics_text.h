#pragma once
// The special heuristics of a position as text, as the window, the
// heuristics dialog, the search log and the run summary show them; the
// position methods are TChessboard::GetSpecialHeuristicParamsText and
// TChessboard::GetSpecialHeuristicsText.

#include <cstdint>
#include <set>
#include <string>

#include "board/types.h"

class TChessboard;

// One special heuristic as the search log and the heuristics texts write it:
// its name, followed by its parameters in brackets when it has any. The
// strict forms of SH_KEEPKINGONTHEEDGE carry the names the dialog gives them.
std::string FormatSpecialHeuristicItem(TSpecialHeuristics bit, const TChessboard& position);

// The single-bit masks of a special-heuristics word, lowest first.
std::set<uint32_t> CollectSpecialHeuristicBits(uint32_t word);

#pragma once
// The special heuristics of a position as text; the position method is
// TChessboard::GetSpecialHeuristicsText.

#include <cstdint>
#include <set>

// The single-bit masks of a special-heuristics word, lowest first.
std::set<uint32_t> CollectSpecialHeuristicBits(uint32_t word);

#pragma once
// The setting MaxMemRatioForPrecalculatedData of options.ini: the memory, in
// MB, that precalculated endgame data may take; 0 switches them off (the move
// makers then use only registers already held in memory).

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> g_nMaxMemRatioForPrecalculatedData;

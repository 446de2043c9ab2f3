#pragma once
// Program-wide settings of options.ini (section "chess"), each its own
// global as the settings file holds it. Engine threads read them without a
// lock while the options dialog may change them, so each is atomic.

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> g_bQuickMode;        // 0 is safe mode
extern std::atomic<int16_t> g_nSchedulerLevels;  // the key's value plus 1
extern std::atomic<uint8_t> g_bCustomScheduler;
extern std::atomic<uint8_t> g_nUseMainVariantAsSortIndications;  // 0, 1 or 2 (all variants)
extern std::atomic<uint8_t> g_nMultithreadingLevels;
extern std::atomic<uint32_t> g_nTempRegMemoryBudgetMB;  // share of physical memory for temporary registers
extern std::atomic<uint8_t> g_nMaxMemRatioForTempReg;             // percent of physical memory
extern std::atomic<uint8_t> g_nMaxMemRatioForPrecalculatedData;  // percent; 0 no precalculated data
// Problem files are saved twice: without move comments under their name and
// in full under the name with an "x" appended, which is the one read.
extern std::atomic<uint8_t> g_bCommentCompatibilityMode;

// Set while the find dialog solves problems: temporary registers stay small.
extern std::atomic<uint8_t> g_bSmallTempRegister;

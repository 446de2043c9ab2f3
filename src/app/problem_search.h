#pragma once
// Set while the find dialog solves problems: temporary registers stay small.

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> g_bSmallTempRegister;

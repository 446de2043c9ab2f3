#pragma once
// Set at start-up when another instance of the program was already running.

#include <atomic>

extern std::atomic<bool> g_bSecondInstance;

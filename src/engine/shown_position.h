#pragma once
// What the window shows, as far as the engine reads it.

#include <atomic>

class TChessboard;

// The position shown on the main window's board; null when none is shown.
extern std::atomic<TChessboard*> g_pCurrentChessboard;

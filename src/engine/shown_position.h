#pragma once
// What the window shows, as far as the engine reads it.

#include <atomic>

class TChessboard;
class TProblem;

// The position shown on the main window's board; null when none is shown.
extern std::atomic<TChessboard*> g_pCurrentChessboard;
// The problem the window shows; null when none.
extern std::atomic<TProblem*> g_pCurrentProblem;

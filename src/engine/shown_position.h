#pragma once
// What the window shows, as far as the engine reads it.

#include <atomic>
#include <cstdint>

class TChessboard;
class TProblem;

// The position shown on the main window's board; null when none is shown.
extern std::atomic<TChessboard*> g_pCurrentChessboard;
// The problem the window shows; null when none.
extern std::atomic<TProblem*> g_pCurrentProblem;
// The number of positions from the shown one back to its root, both
// counted; 0 when none is shown.
uint16_t CountShownPositionChain();

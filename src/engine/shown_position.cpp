/*
 * Holds the window's shown board and problem, both initially null.
 */
#include "engine/shown_position.h"

std::atomic<TChessboard*> g_pCurrentChessboard{nullptr};
std::atomic<TProblem*> g_pCurrentProblem{nullptr};

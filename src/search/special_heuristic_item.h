#pragma once
// One special heuristic as the search log and the heuristics texts write it:
// its name, followed by its parameters in brackets when it has any. The
// strict forms of SH_KEEPKINGONTHEEDGE carry the names the dialog gives them.

#include <string>

#include "board/chessboard.h"

std::string FormatSpecialHeuristicItem(TSpecialHeuristics bit, const TChessboard& position);

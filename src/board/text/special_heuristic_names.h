#pragma once
// Names of the special-heuristic bits, as the logs, the heuristics texts and
// the problem-file header spell them.

#include <string>
#include <string_view>

#include "board/types.h"

// "SH_AREKINGSNEAR" .. "SH_ZUGZWANG"; "..." for a value that is not a single
// named bit.
std::string GetSpecialHeuristicName(TSpecialHeuristics bit);

// The first single bit, from the lowest, whose name is the text without
// regard to case ("..." names the first reserved bit, 0x100); -1 when none is.
int FindSpecialHeuristicByName(std::string_view name);

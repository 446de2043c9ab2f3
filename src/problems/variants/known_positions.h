#pragma once
// Built-in knowledge of well-known problems, keyed by the FEN placement of
// their start position (the placement field alone: a full FEN is never a key).

#include <map>
#include <set>
#include <string>
#include <vector>

// Keyword strings that adjust the special heuristics of a known problem,
// applied in ascending byte order after the automatic selection.
extern const std::map<std::string, std::set<std::string>> g_mapPredefinedAdditionalHeuristics;
// The known solution lines of a position, in ascending byte order: texts with
// move numbers, or lists of sort indications when they contain a comma.
extern const std::map<std::string, std::vector<std::string>> g_mapKnownPositionSolutions;
// For a position, sort-indication texts by the placement pattern under which
// they apply.
extern const std::map<std::string, std::map<std::string, std::string>> g_mapKnownPositionMoves;

// True when the placement is a key of one of the three tables (for the moves
// table only its outer key counts).
bool IsKnownPosition(const std::string& placement);

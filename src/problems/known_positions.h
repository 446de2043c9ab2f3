#pragma once
// Built-in knowledge of well-known problems, keyed by the FEN placement of
// their start position.

#include <map>
#include <string>
#include <vector>

// The known solution lines of a position: texts with move numbers, or lists
// of sort indications when they contain a comma.
extern const std::map<std::string, std::vector<std::string>> g_mapKnownPositionSolutions;
// For a position, sort-indication texts by the placement pattern under which
// they apply.
extern const std::map<std::string, std::map<std::string, std::string>> g_mapKnownPositionMoves;

// True when the placement is a key of one of the two tables.
bool IsKnownPosition(const std::string& placement);

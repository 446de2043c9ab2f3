// Stand-ins for the parts of the problems not built yet: the built-in tables
// of known positions, with the neutral behaviour the sort indications and the
// position operations rely on.

#include "problems/known_positions.h"

// Not yet built: the built-in tables of known positions; neutral behaviour: no position is known.
const std::map<std::string, std::vector<std::string>> g_mapKnownPositionSolutions;
const std::map<std::string, std::map<std::string, std::string>> g_mapKnownPositionMoves;

bool IsKnownPosition(const std::string& placement) {
  return g_mapKnownPositionSolutions.contains(placement) || g_mapKnownPositionMoves.contains(placement);
}

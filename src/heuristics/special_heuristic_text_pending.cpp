// Not yet built: names and parameter texts of the special heuristics; neutral behaviour: "..." for every bit, empty texts.
#include "board/chessboard.h"
#include "heuristics/special_heuristic_names.h"

std::string GetSpecialHeuristicName(TSpecialHeuristics) { return "..."; }

std::string TChessboard::GetSpecialHeuristicParamsText(TSpecialHeuristics) const { return {}; }

std::string TChessboard::GetSpecialHeuristicsText(bool) const { return {}; }

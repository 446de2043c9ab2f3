// Not yet built: parameter texts of the special heuristics; neutral behaviour: empty texts.
#include "board/chessboard.h"

std::string TChessboard::GetSpecialHeuristicParamsText(TSpecialHeuristics) const { return {}; }

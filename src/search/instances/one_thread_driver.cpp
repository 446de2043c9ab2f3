// The one-thread solving driver without the search log.

#include "search/root/solve_position.h"

template int8_t TChessboard::SolveProblemPosition<0>(uint16_t, TMoveList*, const TSolvePositionOptions&);

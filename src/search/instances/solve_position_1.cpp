// The one-thread solving driver with the search log. The driver's own log lines
// are not written yet; the nodes below it log as usual.

#include "search/root/solve_position.h"

template int8_t TChessboard::SolveProblemPosition<1>(uint16_t, TMoveList*, const TSolvePositionOptions&);

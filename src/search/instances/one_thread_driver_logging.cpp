// The one-thread solving driver with the search log: its root moves and the
// root moves a special heuristic prunes are logged, and the log is closed
// when it returns.

#include "search/root/solve_position.h"

template int8_t TChessboard::SolveProblemPosition<1>(uint16_t, TMoveList*, const TSolvePositionOptions&);
